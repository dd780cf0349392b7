// SPDX-License-Identifier: MIT
#include "HelpText.h"

#include "cli/CommandOptions.h"

namespace wl::cli {

namespace {

// The help column: "  -n, --count N       make N sentences ..."
constexpr qsizetype kHelpColumn = 22;

QByteArray OptionLines()
{
    QByteArray text = "Options:\n";
    for (const OptionEntry& option : OptionTable()) {
        // An option without a short name gets six blanks, the width of "  -n, ", so every long
        // name starts in the same column.
        QByteArray head =
            option.shortName ? QByteArray("  -") + option.shortName + ", " : QByteArray(6, ' ');
        head += option.name;
        if (option.value)
            head += QByteArray(" ") + option.value;
        head += ' ';
        // The head is padded to the 22-column help column but never cut. For example, "  -n,
        // --count N " is 16 bytes and gets six blanks. A head of 22 bytes or more runs past the
        // column, and the trailing blank added before still keeps one space between it and its
        // help.
        text += head.leftJustified(kHelpColumn, ' ');
        // A help text with line breaks becomes several lines. An empty help still yields one empty
        // piece, so the head ends with a line end.
        for (const QByteArray& line : QByteArray(option.help).split('\n')) {
            // Only the first piece follows a head, where text ends in the padding blank. Each
            // later piece follows a '\n' and gets indented by the full help column.
            if (!text.endsWith(' '))
                text += QByteArray(kHelpColumn, ' ');
            text += line + '\n';
        }
    }
    return text;
}

}  // namespace

// Only the Options section is built, from OptionTable at each call. Adding or changing an entry
// there changes the help with no edit here. The prose around it is literal.
QByteArray HelpText()
{
    return QByteArrayLiteral(
               "Usage: wordloom-generate [options] FILE...\n"
               "\n"
               "Makes random sentences from word files by the rules of the Wordloom window: each\n"
               "sentence takes one random line from every FILE, in the order given, and joins\n"
               "the picks with or without a blank before each; the sentence is then trimmed of\n"
               "blanks at both ends. A FILE holds one word or phrase per line; CR LF, LF and CR\n"
               "all end a line, and an empty file counts as one empty line. A FILE of - is\n"
               "standard input, read to its end before the first sentence (once at most; not\n"
               "from a terminal). Name a file called - as ./-.\n"
               "\n") +
           OptionLines() +
           QByteArrayLiteral(
               "\n"
               "Examples:\n"
               "  wordloom-generate -n 10 adjectives.txt nouns.txt\n"
               "  wordloom-generate --no-space --double-space -n 3 prefixes.txt suffixes.txt\n"
               "  wordloom-generate --seed 42 -n 1000000 --lf -o phrases.txt a.txt b.txt c.txt\n"
               "  wordloom-generate --unique -n 500 --format csv -o names.csv given.txt last.txt\n"
               "  wordloom-generate --seed 7 -n 1000000000 --shard 3/8 -o part3.txt a.txt b.txt\n"
               "  wordloom-generate --encoding auto -n 20 words-utf16.txt more-words.txt\n"
               "  wordloom-generate --stats --encoding auto words-utf16.txt more-words.txt\n"
               "  wordloom-generate --secure -n 4 --lf words.txt words.txt words.txt words.txt\n"
               "  grep -v '^#' names.txt | wordloom-generate -n 3 --lf - surnames.txt\n"
               "\n"
               "Random numbers:\n"
               "  The generator is xoshiro256** (Blackman and Vigna). Sentence i (from 0) draws\n"
               "  from the stream of block b = i / 65536, whose four state words SplitMix64\n"
               "  fills from the seed XOR f(b), f being SplitMix64's output function without\n"
               "  its step (f(0) = 0, so block 0 is the seed's own stream, the window's). A\n"
               "  draw is the top 53 bits of one output times 2^-53, so 0 <= draw < 1; the\n"
               "  line taken from a file of n lines is line number floor(draw * n), counted\n"
               "  from 0 and computed in double precision. There is one draw per file per\n"
               "  sentence, files in the order given. Without --seed the seed comes from the\n"
               "  system's entropy and the clock.\n"
               "  --secure uses none of this: a file of n lines (n > 1) takes the next b bits\n"
               "  of getrandom's output as a number x, b being bit_width(n) + 6 (at most 64);\n"
               "  the line number is floor(x * n / 2^b), and an x with x * n mod 2^b below\n"
               "  2^b mod n is drawn again, so no line is favoured.\n"
               "  --unique numbers the combinations of lines (the last file's line changing\n"
               "  fastest) and makes sentence i from combination P(i), P a cycle-walking\n"
               "  Feistel permutation keyed by the seed; a sentence equal in bytes to an\n"
               "  earlier one is skipped and the run goes on past the count's positions. With\n"
               "  more than 2^64 combinations it draws as a plain run does from the stream\n"
               "  of its first sentence's number, and draws again on a repeat (giving up\n"
               "  after 100000 repeats in a row).\n"
               "\n"
               "Progress: a bar with rate and time left on standard error, when a run takes more\n"
               "than a second and standard error is a terminal that the rows do not go to.\n"
               "\n"
               "Exit status: 0 done; 1 a file could not be read or written; 2 a bad option, or\n"
               "a - word file while standard input is a terminal; 3 --unique found fewer\n"
               "different sentences than asked for; 128 + the signal number when stopped by\n"
               "Ctrl+C (130) or a kill (143).\n");
}

QByteArray VersionText()
{
    // WORDLOOM_VERSION must expand to a string literal, because it is joined to the text around it
    // by literal concatenation.
    return QByteArrayLiteral("wordloom-generate " WORDLOOM_VERSION "\n");
}

}  // namespace wl::cli
