// SPDX-License-Identifier: MIT
#include "CommandOptions.h"

#include "platform/Error.h"
#include "platform/LocalText.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace wl::cli {

namespace {

// Being [[noreturn]] lets the parse functions below end on a call to it without returning a value;
// the Error it throws carries the one-line message that ParseCommandLine promises.
[[noreturn]] void bad(const QString& text)
{
    throw Error(text);
}

// TooLarge is kept apart from NotANumber so that a count can be reported as out of range rather
// than as not a number.
enum class Number { Ok, NotANumber, TooLarge };

// Whole digits only (decimal, or hexadecimal after 0x where allowed): "1e6", "5.0" or
// " 7" are refused rather than guessed at, since a script that passes them most likely
// has a bug.
Number parseUnsigned(QStringView text, std::uint64_t max, bool allowHex, std::uint64_t& value)
{
    // The text must hold more than "0x" to be read as hex; a bare "0x" stays decimal, and its 'x'
    // makes it NotANumber.
    std::uint64_t base = 10;
    if (allowHex && text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        base = 16;
        text = text.mid(2);
    }
    if (text.isEmpty())
        return Number::NotANumber;
    value = 0;
    bool tooLarge = false;
    // An empty text was refused above, so at least one digit is read and value is always set on
    // Ok.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        std::uint64_t digit = 0;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (base == 16 && u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (base == 16 && u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else
            return Number::NotANumber;
        // value * base + digit <= max holds exactly when value <= (max - digit) / base, so the
        // test itself cannot overflow. With max 1024, after "102" a digit 4 gives (1024 - 4) / 10
        // = 102, so 1024 is kept, while a 5 gives 101 < 102 and 1025 is too large.
        if (value > (max - digit) / base)
            tooLarge = true;
        else
            value = value * base + digit;
    }
    return tooLarge ? Number::TooLarge : Number::Ok;
}

// A value as messages show it: quoted, so that an empty one shows as ''.
QString quoted(const QString& value)
{
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

std::uint64_t parseCount(const QString& name, const QString& text)
{
    const QString range = QStringLiteral("0 to %1").arg(CommandOptions::kMaxCount);
    QStringView digits(text);
    // One sign is taken off before the digits are read, so "+5" is 5 and "-0" is 0. A lone "-" or
    // "+" leaves no digits and is NotANumber.
    const bool negative = digits.startsWith(u'-');
    if (negative || digits.startsWith(u'+'))
        digits = digits.mid(1);
    std::uint64_t value = 0;
    const Number check = parseUnsigned(digits, CommandOptions::kMaxCount, false, value);
    if (check == Number::NotANumber)
        bad(QStringLiteral("%1: not a whole number: %2").arg(name, quoted(text)));
    // A negative number other than zero gets the same out-of-range message as one above kMaxCount.
    if (check == Number::TooLarge || (negative && value != 0))
        bad(QStringLiteral("%1: %2 is out of range (%3)").arg(name, quoted(text), range));
    return value;
}

std::uint64_t parseSeed(const QString& name, const QString& text)
{
    // A seed may be any 64-bit value, and it may be written in 0x hex. A sign is refused, because
    // parseUnsigned reads '+' or '-' as a non-digit.
    const std::uint64_t max = ~std::uint64_t{0};
    std::uint64_t value = 0;
    // Too large and not a number share one message, since that message already names the range.
    if (parseUnsigned(text, max, true, value) != Number::Ok)
        bad(QStringLiteral("%1: not a whole number from 0 to %2: %3")
                .arg(name)
                .arg(max)
                .arg(quoted(text)));
    return value;
}

// K/N, 1 <= K <= N.
void parseShard(const QString& name, const QString& text, CommandOptions& options)
{
    // Only the first slash splits the value, so in "1/2/3" the N text is "2/3", which reads as
    // NotANumber. An empty side, as in "/3", is NotANumber too.
    const qsizetype slash = text.indexOf(u'/');
    const std::uint64_t max = ~std::uint64_t{0};
    std::uint64_t k = 0;
    std::uint64_t n = 0;
    // Without a slash, both sides count as NotANumber, so the user sees the not-K/N message rather
    // than a range message.
    const Number kCheck = slash < 0 ? Number::NotANumber
                                    : parseUnsigned(QStringView(text).left(slash), max, false, k);
    const Number nCheck = slash < 0
                              ? Number::NotANumber
                              : parseUnsigned(QStringView(text).mid(slash + 1), max, false, n);
    // The checks run from form to size to range. For example, "0/3" and "4/3" fail only at the
    // last check, while "1/0" fails at the one before.
    if (kCheck == Number::NotANumber || nCheck == Number::NotANumber)
        bad(QStringLiteral("%1: not K/N in whole numbers: %2").arg(name, quoted(text)));
    if (kCheck == Number::TooLarge || nCheck == Number::TooLarge)
        bad(QStringLiteral("%1: K and N must be at most %2: %3")
                .arg(name)
                .arg(max)
                .arg(quoted(text)));
    if (n == 0)
        bad(QStringLiteral("%1: N must be at least 1: %2").arg(name, quoted(text)));
    // k and n are both set whenever this point is reached, since both reads returned Ok.
    if (k == 0 || k > n)
        bad(QStringLiteral("%1: K must be from 1 to N: %2").arg(name, quoted(text)));
    // Both numbers are written here, because one shard value fills two fields.
    options.shardIndex = k;
    options.shardCount = n;
}

unsigned parseJobs(const QString& name, const QString& text)
{
    // Far more threads than any machine has cores only costs memory.
    constexpr std::uint64_t kMaxJobs = 1024;
    std::uint64_t value = 0;
    const Number check = parseUnsigned(text, kMaxJobs, false, value);
    // Zero jobs is refused here, although 0 in CommandOptions means "as many as the processors
    // available". So the default can only be reached by leaving -j out.
    if (check != Number::Ok || value == 0)
        bad(QStringLiteral("%1: not a whole number from 1 to %2: %3")
                .arg(name)
                .arg(kMaxJobs)
                .arg(quoted(text)));
    // The cast cannot narrow, since the value is at most kMaxJobs.
    return static_cast<unsigned>(value);
}

OutputFormat parseFormat(const QString& name, const QString& format)
{
    // The names are compared exactly, so "CSV" or "Text" is an unknown format.
    if (format == QLatin1String("text"))
        return OutputFormat::Text;
    if (format == QLatin1String("csv"))
        return OutputFormat::Csv;
    // bad never returns, so no value is needed after it.
    bad(QStringLiteral("%1: unknown format %2 (text or csv)").arg(name, quoted(format)));
}

InputEncoding parseEncoding(const QString& name, const QString& encoding)
{
    // As with formats, only the exact lowercase names are known.
    if (encoding == QLatin1String("local"))
        return InputEncoding::Local;
    if (encoding == QLatin1String("auto"))
        return InputEncoding::Auto;
    bad(QStringLiteral("%1: unknown encoding %2 (local or auto)").arg(name, quoted(encoding)));
}

// Sets what an option asks for, from its value (raw: the bytes; shown: as text); name is
// the option as the user wrote it, for messages.
using Apply = void (*)(CommandOptions& options, const QString& name, const QByteArray& raw,
                       const QString& shown);

// Pairs the table entry that --help and the parser share with the function that stores its value.
struct OptionRule {
    OptionEntry entry;
    Apply apply;
};

// Every option of the command, in the order --help lists them.
const OptionRule kRules[] = {
    {{"--count", 'n', "N", "make N sentences, 0 to 9223372036854775807 (default 5)"},
     [](CommandOptions& o, const QString& name, const QByteArray&, const QString& v) {
         // Each option is applied in the order given, so a repeated --count leaves the last one's
         // value.
         o.count = parseCount(name, v);
     }},
    {{"--no-space", 0, nullptr, "join the picks without a blank between them"},
     [](CommandOptions& o, const QString&, const QByteArray&, const QString&) { o.space = false; }},
    {{"--double-space", 0, nullptr, "put an empty row after every sentence"},
     [](CommandOptions& o, const QString&, const QByteArray&, const QString&) {
         o.doubleSpace = true;
     }},
    {{"--format", 0, "F",
      "text (default): every row followed by CR LF;\n"
      "csv: all rows on one line joined by single commas, no\n"
      "quoting, no line end"},
     [](CommandOptions& o, const QString& name, const QByteArray&, const QString& v) {
         o.format = parseFormat(name, v);
     }},
    {{"--lf", 0, nullptr, "end text rows with LF alone, for Unix pipelines"},
     [](CommandOptions& o, const QString&, const QByteArray&, const QString&) { o.lf = true; }},
    {{"--output", 'o', "FILE",
      "write FILE instead of standard output; -o - is standard\n"
      "output. FILE is written to an unnamed file in the same\n"
      "folder that takes FILE's owner, group and mode and\n"
      "replaces it only when the run succeeds: Ctrl+C or an\n"
      "error leaves FILE as it was. A file with several links,\n"
      "or one whose owner a new file cannot get, is written in\n"
      "place once the disk has room for it. Devices, FIFOs and\n"
      "/dev/stdout are written directly. The value is the next\n"
      "argument, whatever it is: -o -h writes a file named -h"},
     [](CommandOptions& o, const QString& name, const QByteArray& raw, const QString&) {
         // This only happens when the value was given but empty ("--output=" or -o ""), because a
         // missing value is refused in apply first. An empty output would mean standard output, so
         // it is refused rather than taken silently.
         if (raw.isEmpty())
             bad(QStringLiteral("option %1 needs a file name").arg(name));
         // The raw bytes are kept, not the shown text, so the file name reaches the file system as
         // it was given.
         o.output = raw;
     }},
    {{"--seed", 0, "S",
      "a fixed seed, 0 to 18446744073709551615 (or 0x hex): the\n"
      "same seed, files and options give the same bytes on every\n"
      "run and machine (see Random numbers)"},
     [](CommandOptions& o, const QString& name, const QByteArray&, const QString& v) {
         // seed is an optional, so a given seed of 0 still counts as given, and it still conflicts
         // with --secure later on.
         o.seed = parseSeed(name, v);
     }},
    {{"--secure", 0, nullptr,
      "pick from the system's secure random source (getrandom):\n"
      "every line of a file is exactly as likely as the others,\n"
      "for passphrases. Not with --seed. With --unique, where\n"
      "--unique would walk every combination, it draws those\n"
      "not yet drawn; elsewhere a repeat is drawn again"},
     [](CommandOptions& o, const QString&, const QByteArray&, const QString&) { o.secure = true; }},
    {{"--unique", 0, nullptr,
      "never write the same sentence twice (compared as bytes).\n"
      "When the files allow fewer different sentences than asked\n"
      "for, all of them are written, then a message says how many\n"
      "and the exit status is 3; so too when 100000 draws in a\n"
      "row repeat earlier sentences (files whose lines are\n"
      "mostly duplicates). Memory stays small unless a record of\n"
      "the sentences is needed (with --secure, beyond 2^64\n"
      "combinations, or where lines can join to equal bytes: see\n"
      "--stats): up to about 60 bytes a sentence, twice that\n"
      "while the record grows, so ten million sentences can take\n"
      "about 1 GB"},
     [](CommandOptions& o, const QString&, const QByteArray&, const QString&) { o.unique = true; }},
    {{"--shard", 0, "K/N",
      "the K-th of N contiguous slices of the run: with the same\n"
      "seed, files and options the N outputs joined in order are\n"
      "the run's bytes, but not with --unique where lines can\n"
      "join to equal bytes (see --stats) or beyond 2^64\n"
      "combinations: there shards draw apart and each skips only\n"
      "its own repeats. Slice sizes differ by at most one (with\n"
      "fewer than N sentences some shards are empty); a csv shard\n"
      "after the first starts with its comma. With --unique and\n"
      "the same seed no combination of lines repeats across the\n"
      "shards (up to 2^64 combinations; beyond, only by chance).\n"
      "A shard whose share of the combinations runs out ends with\n"
      "exit status 3. --secure shards share nothing: each is a\n"
      "secure run of its slice's size"},
     [](CommandOptions& o, const QString& name, const QByteArray&, const QString& v) {
         // parseShard sets shardIndex and shardCount itself, since the value holds two numbers.
         parseShard(name, v, o);
     }},
    {{"--jobs", 'j', "N",
      "make blocks of sentences on N threads, 1 to 1024 (default:\n"
      "the processors available); the bytes are the same for\n"
      "every N. --unique and --secure use one thread"},
     [](CommandOptions& o, const QString& name, const QByteArray&, const QString& v) {
         o.jobs = parseJobs(name, v);
     }},
    {{"--encoding", 0, "E",
      "local (default): read the files as the window does;\n"
      "auto: a file that begins with a UTF-16 (LE or BE) or UTF-8\n"
      "byte-order mark is decoded, and its lines are written in\n"
      "the local encoding"},
     [](CommandOptions& o, const QString& name, const QByteArray&, const QString& v) {
         o.encoding = parseEncoding(name, v);
     }},
    {{"--stats", 0, nullptr,
      "instead of generating, list each file's lines, empty\n"
      "lines, duplicate lines and the encoding its first bytes\n"
      "suggest, then the number of possible sentences (the\n"
      "product of the line counts) and what one sentence is\n"
      "worth in bits of entropy (the sum of log2 of the line\n"
      "counts; also with duplicate lines counted once)"},
     [](CommandOptions& o, const QString&, const QByteArray&, const QString&) { o.stats = true; }},
    {{"--help", 'h', nullptr, "show this text"},
     [](CommandOptions& o, const QString&, const QByteArray&, const QString&) { o.help = true; }},
    {{"--version", 'V', nullptr, "show the version"},
     [](CommandOptions& o, const QString&, const QByteArray&, const QString&) {
         o.version = true;
     }},
};

// One argument read as an option: which one, and its value if it takes one.
struct Given {
    const OptionRule* rule = nullptr;  // null: no such option, or an ambiguous one
    QByteArray arg;                    // the argument as given
    QString name;                      // as the user wrote it, for messages
    std::optional<QByteArray> value;   // attached (--name=V, -nV) or the next argument
    // True only when the value came inside the argument itself. A flag refuses such a value, and
    // --help=x is not taken as a request for help.
    bool attached = false;
    QStringList candidates;  // the options an ambiguous beginning could stand for
};

// The option a name stands for: its long name, or a beginning of it that fits no other
// (as getopt_long takes --cou for --count), or its short name. A beginning that fits
// several leaves them in candidates.
const OptionRule* findRule(const QByteArray& name, QStringList& candidates)
{
    // Exact long names and short names are tried before any abbreviation, so a full name always
    // wins over a longer option it begins.
    for (const OptionRule& rule : kRules) {
        if (name == rule.entry.name || (rule.entry.shortName != 0 && name.size() == 2 &&
                                        name[0] == '-' && name[1] == rule.entry.shortName))
            return &rule;
    }
    // Only long names may be shortened; a single-dash name is either a known letter or unknown.
    if (!name.startsWith("--") || name.size() <= 2)
        return nullptr;
    const OptionRule* found = nullptr;
    for (const OptionRule& rule : kRules) {
        // Every option that begins with the name is collected. For example, "--se" fits --seed and
        // --secure and stays ambiguous, while "--sh" fits --shard alone.
        if (QByteArrayView(rule.entry.name).startsWith(name)) {
            found = &rule;
            candidates.append(QString::fromLatin1(rule.entry.name));
        }
    }
    // With no match, or with several, the result is null. apply then reads candidates to choose
    // between the unknown and the ambiguous message.
    return candidates.size() == 1 ? found : nullptr;
}

// Splits the arguments into options and word files without judging them yet, so that
// --help wins over a mistake later on the line. A value is the next argument whatever
// it looks like, as getopt takes it: -o -h names a file -h. "--" ends the options.
// Short options go together as getopt takes them: -hn3 is -h and -n 3.
QList<Given> readArguments(const QList<QByteArray>& args, QList<QByteArray>& files)
{
    QList<Given> given;
    // attached is set before any next argument is taken, so a value taken from the next argument
    // never counts as attached.
    const auto takeValue = [&](Given& option, qsizetype& i) {
        option.attached = option.value.has_value();
        // The next argument is taken only for a known option that wants a value and has none yet.
        // For an unknown option it stays on the line and is read as its own argument.
        if (option.rule && option.rule->entry.value && !option.value && i + 1 < args.size())
            option.value = args[++i];
        given.append(option);
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QByteArray& arg = args[i];
        // Everything after "--" is a word file, even an argument that starts with '-'.
        if (arg == "--") {
            files += args.mid(i + 1);
            break;
        }
        // A lone "-" is a file name: it stands for standard input.
        if (!arg.startsWith('-') || arg == "-") {
            files.append(arg);
            continue;
        }
        // "--name=value" and "-nVALUE" / "-oFILE" carry their value. Values stay bytes: a
        // file name goes to the file system as it was given.
        if (arg.startsWith("--")) {
            Given option;
            option.arg = arg;
            QByteArray name = arg;
            const qsizetype eq = arg.indexOf('=');
            // Only the first '=' splits, so "--output=a=b" names the file "a=b".
            if (eq > 0) {
                name = arg.left(eq);
                option.value = arg.mid(eq + 1);
            }
            option.name = ShownName(name);
            option.rule = findRule(name, option.candidates);
            takeValue(option, i);
            continue;
        }
        // Each letter after the dash is read as its own short option until one takes a value or is
        // unknown.
        for (qsizetype at = 1; at < arg.size(); ++at) {
            Given option;
            const QByteArray name = QByteArray("-") + arg[at];
            option.rule = findRule(name, option.candidates);
            // An unknown letter is named with what follows it, as it was typed.
            option.arg = option.rule ? name : "-" + arg.mid(at);
            option.name = ShownName(name);
            // An option that wants a value takes the rest of the group as that value. For example,
            // "-hn3" gives -h, then -n with value 3. With nothing left, as in "-hn", -n takes the
            // next argument.
            if (!option.rule || option.rule->entry.value) {
                // For an unknown letter, the rest of the group is not taken as a value; it appears
                // in the option's name in the message.
                if (at + 1 < arg.size() && option.rule)
                    option.value = arg.mid(at + 1);
                takeValue(option, i);
                break;
            }
            takeValue(option, i);
        }
    }
    return given;
}

void apply(const Given& option, CommandOptions& options)
{
    // The ambiguity check comes before the unknown-option check, because both leave rule null.
    if (!option.rule && option.candidates.size() > 1)
        bad(QStringLiteral("option %1 is ambiguous: %2 (see --help)")
                .arg(option.name, option.candidates.join(QStringLiteral(", "))));
    if (!option.rule)
        bad(QStringLiteral("unknown option: %1 (see --help)").arg(ShownName(option.arg)));
    const OptionEntry& entry = option.rule->entry;
    // This catches a value-taking option that came last on the line, where takeValue found no next
    // argument to take.
    if (entry.value && !option.value)
        bad(QStringLiteral("option %1 needs a value").arg(option.name));
    if (!entry.value && option.attached)
        bad(QStringLiteral("option %1 takes no value").arg(option.name));
    // Flags get empty bytes here, and their apply functions ignore them.
    const QByteArray raw = option.value.value_or(QByteArray());
    option.rule->apply(options, option.name, raw, ShownName(raw));
}

}  // namespace

std::span<const OptionEntry> OptionTable()
{
    // The table is built once, on first use, from kRules. The returned span points into this
    // static vector, so it stays valid for the rest of the program.
    static const std::vector<OptionEntry> table = [] {
        std::vector<OptionEntry> entries;
        for (const OptionRule& rule : kRules)
            entries.push_back(rule.entry);
        return entries;
    }();
    return table;
}

CommandOptions ParseCommandLine(const QList<QByteArray>& args)
{
    CommandOptions options;
    // The word files are collected as the arguments are read; all options are checked only after
    // that.
    const QList<Given> given = readArguments(args, options.files);
    // Help and the version win over everything else on the line, mistakes included:
    // whoever asks for them is about to fix them. The first of the two wins.
    for (const Given& option : given) {
        // An attached value rules an option out here, so "--help=x" reaches the second loop, where
        // it is refused as taking no value.
        if (option.rule && !option.attached &&
            (option.rule->entry.name == QByteArrayView("--help") ||
             option.rule->entry.name == QByteArrayView("--version"))) {
            // A fresh CommandOptions is used, so the files and the other options on the line are
            // neither checked nor carried into the help or version run.
            CommandOptions asked;
            apply(option, asked);
            return asked;
        }
    }
    // Options are applied in the order given, and the first faulty one throws.
    for (const Given& option : given)
        apply(option, options);
    // These checks across options come after all options have been applied, so their result does
    // not depend on the order of the options on the line.
    if (options.lf && options.format == OutputFormat::Csv)
        bad(QStringLiteral("--lf applies to --format text only: a csv line has no line end"));
    if (options.secure && options.seed)
        bad(
            QStringLiteral("--secure and --seed exclude each other: secure picks never repeat "
                           "a run"));
    if (options.files.isEmpty())
        bad(QStringLiteral("no word files given (see --help)"));
    // A second "-" would read standard input again, after the first read has already used it up.
    if (std::count_if(options.files.cbegin(), options.files.cend(), IsStandardInput) > 1)
        bad(QStringLiteral("standard input (-) can be a word file only once"));
    return options;
}

}  // namespace wl::cli
