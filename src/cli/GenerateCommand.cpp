// SPDX-License-Identifier: MIT
#include "GenerateCommand.h"

#include "cli/BatchGenerator.h"
#include "cli/CommandOptions.h"
#include "cli/FileStats.h"
#include "cli/FirstLines.h"
#include "cli/HelpText.h"
#include "cli/OutputFile.h"
#include "cli/Progress.h"
#include "cli/SecureRun.h"
#include "cli/StopSignals.h"
#include "cli/WordFileLoader.h"
#include "generate/RFTSFSO.h"
#include "generate/RandomSource.h"
#include "platform/Error.h"
#include "platform/LocalText.h"
#include "platform/ProcessSignals.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <new>

namespace wl::cli {

namespace {

enum Status { kDone = 0, kFailed = 1, kBadUsage = 2, kShortfall = 3 };

void report(const QString& message)
{
    // One line, whatever a file name holds.
    QByteArray line = "wordloom-generate: " + message.toLocal8Bit();
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = '?';
    line += '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
}

int runStats(const CommandOptions& options)
{
    OutputFile out(options.output);
    QByteArray text = "lines\tempty\tduplicates\tencoding\tfile\n";
    std::vector<std::uint64_t> counts;
    std::vector<std::uint64_t> distinct;
    std::vector<LineArray> loaded;
    loaded.reserve(static_cast<std::size_t>(options.files.size()));
    for (const QByteArray& path : options.files) {
        ThrowIfStopRequested();
        const QByteArray raw = ReadWordFileBytes(path);
        const LineArray& lines = loaded.emplace_back(LineArray::fromBytes(
            options.encoding == InputEncoding::Auto ? ToLocalEncoding(raw) : raw,
            ThrowIfStopRequested));
        const FileStats stats = FileStats::of(raw, lines);
        counts.push_back(static_cast<std::uint64_t>(stats.lines));
        distinct.push_back(static_cast<std::uint64_t>(stats.lines - stats.duplicates));
        text += QByteArray::number(stats.lines) + '\t' + QByteArray::number(stats.empty) + '\t' +
                QByteArray::number(stats.duplicates) + '\t' + stats.encoding.toLocal8Bit() + '\t' +
                // Shown, not raw: a line end in a name would make a row no file has, and a
                // terminal sequence would act on the screen.
                ShownName(path).toLocal8Bit() + '\n';
    }
    text += "possible sentences: " + ProductText(counts).toLatin1() + '\n';
    // Duplicate lines make some sentences likelier than others; counted once, they give
    // what a sentence is worth at least against a guesser who knows the files.
    text += "entropy of one sentence: " + QByteArray::number(EntropyBits(counts), 'f', 2) +
            " bits (" + QByteArray::number(EntropyBits(distinct), 'f', 2) +
            " bits with duplicate lines counted once)\n";
    // Whether --unique has to compare bytes: shards of one run never share a combination
    // of lines, but only combinations that cannot meet as bytes make distinct sentences.
    std::vector<const LineArray*> files;
    for (const LineArray& lines : loaded)
        files.push_back(&lines);
    const std::optional<QString> reason = SameBytesReason(files, options.space);
    text += "different lines can make equal sentences: " +
            (reason ? "yes (" + reason->toLatin1() + ")" : QByteArray("no")) + '\n';
    out.write(text.constData(), static_cast<std::size_t>(text.size()));
    out.commit();
    return kDone;
}

// keptOnStop: set to whether a stop leaves the output as it was (false for standard
// output, a FIFO or a device, which are written directly as rows are made).
int runGenerate(const CommandOptions& options, bool& keptOnStop)
{
    // Every file is read before the output is touched, so a missing file leaves an
    // existing -o file alone.
    WordFileLoader loader(options.encoding);
    std::vector<const LineArray*> files = loader.loadAll(options.files);

    // Without --seed the seed comes once from the system's entropy and the clock (what
    // an unseeded source starts from), and the run is then made as a seeded one: mixing
    // the clock in before every draw, as the window does, would cost a clock read per
    // pick, a third of a long run, and adds nothing to a 256-bit state seeded that way.
    const std::uint64_t seed = options.seed ? *options.seed : RandomSource().next();
    OutputFile out(options.output);
    keptOnStop = out.mode() != SafeReplace::Mode::Direct;
    // A shard's bar runs to the end of its own slice, not of the whole run.
    const Slice slice = ShardSlice(options.count, options.shardIndex, options.shardCount);
    Progress progress(slice.size(), Progress::wanted(options.output));
    const BatchResult result = options.secure
                                   ? RunSecure(files, options, out, progress)
                                   : BatchGenerator(files, options, seed).run(out, progress);
    out.commit();

    const QString counts = QStringLiteral("wrote %1 of %2").arg(result.sentences).arg(slice.size());
    switch (result.shortfall) {
        case BatchResult::Shortfall::None:
            return kDone;
        case BatchResult::Shortfall::Exhausted:
            // A secure shard draws from every combination, not from a share of them.
            if (options.shardCount > 1 && !options.secure) {
                report(QStringLiteral("--unique: this shard's share of the combinations makes "
                                      "only %1 different sentences; %2")
                           .arg(result.sentences)
                           .arg(counts));
                return kShortfall;
            }
            report(QStringLiteral("--unique: these files make only %1 different sentences; %2")
                       .arg(result.sentences)
                       .arg(counts));
            return kShortfall;
        case BatchResult::Shortfall::GaveUp:
            report(QStringLiteral("--unique: gave up after %1 draws in a row repeated earlier "
                                  "sentences; %2")
                       .arg(kGiveUpAfter)
                       .arg(counts));
            return kShortfall;
    }
    return kDone;
}

}  // namespace

int RunGenerateCommand(int argc, char** argv)
{
    InstallStopHandlers();
    IgnoreFileSizeSignal();
    // File names are bytes: decoding them would drop a leading U+FEFF and turn
    // invalid bytes into U+FFFD, naming another file.
    QList<QByteArray> args;
    for (int i = 1; i < argc; ++i)
        args.append(QByteArray(argv[i]));

    CommandOptions options;
    try {
        options = ParseCommandLine(args);
    } catch (const Error& e) {
        report(e.description());
        return kBadUsage;
    }
    // Waiting for words typed at the terminal would look like a hang.
    if (!options.help && !options.version &&
        std::any_of(options.files.cbegin(), options.files.cend(), IsStandardInput) &&
        ::isatty(STDIN_FILENO)) {
        report(
            QStringLiteral("standard input is a terminal: give the word file - through a "
                           "pipe or a redirection"));
        return kBadUsage;
    }
    // Until the output is open nothing was written: a named file is as it was.
    bool keptOnStop = !options.output.isEmpty() && options.output != "-";
    try {
        if (options.help || options.version) {
            OutputFile out(QByteArray{});
            out.write(options.help ? HelpText() : VersionText());
            out.commit();
            return kDone;
        }
        const int status = options.stats ? runStats(options) : runGenerate(options, keptOnStop);
        // A stop that came while the finished file was being put in place: the output
        // is complete, but the run was still asked to stop.
        if (StopRequested()) {
            report(QStringLiteral("stopped by signal %1 after the output was complete")
                       .arg(StopSignal()));
            return 128 + StopSignal();
        }
        return status;
    } catch (const Error& e) {
        if (StopRequested()) {
            report(keptOnStop ? QStringLiteral("stopped by signal %1; %2 left as it was")
                                    .arg(StopSignal())
                                    .arg(ShownName(options.output))
                              : QStringLiteral("stopped by signal %1").arg(StopSignal()));
            return 128 + StopSignal();
        }
        report(e.description());
    } catch (const std::bad_alloc&) {
        report(QStringLiteral("out of memory"));
    }
    return kFailed;
}

}  // namespace wl::cli
