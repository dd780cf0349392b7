// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <limits>
#include <optional>
#include <span>

namespace wl::cli {

enum class OutputFormat { Text, Csv };
enum class InputEncoding { Local, Auto };

// What one run of wordloom-generate was asked to do.
struct CommandOptions {
    static constexpr std::uint64_t kMaxCount =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

    std::uint64_t count = 5;
    bool space = true;         // --no-space clears it
    bool doubleSpace = false;  // an empty row after every sentence
    OutputFormat format = OutputFormat::Text;
    bool lf = false;    // text rows end with LF instead of CR LF
    QByteArray output;  // -o FILE, as the command line gave it; empty: standard output
    std::optional<std::uint64_t> seed;
    bool unique = false;
    InputEncoding encoding = InputEncoding::Local;
    bool stats = false;
    bool help = false;
    bool version = false;
    bool secure = false;  // picks from the system's secure random source
    // --shard K/N: the K-th (from 1) of N equal contiguous slices of the run.
    std::uint64_t shardIndex = 1;
    std::uint64_t shardCount = 1;
    unsigned jobs = 0;        // -j N; 0: as many as the processors available
    QList<QByteArray> files;  // as the command line gave them; "-" is standard input
};

// The word-file argument that stands for standard input.
inline bool IsStandardInput(const QByteArray& file)
{
    return file == "-";
}

// One option of the command: what the parser reads and what --help, the manual page and
// the shell completion name.
struct OptionEntry {
    const char* name;   // "--count"
    char shortName;     // 'n' for -n; 0 for none
    const char* value;  // the value's name in --help ("N"); nullptr for a flag
    const char* help;   // its lines in --help, without their indent
};

// Every option, in the order --help lists them.
std::span<const OptionEntry> OptionTable();

// Reads the arguments (without the program name) as the bytes of argv. Throws Error
// with one line that names the option or value at fault.
CommandOptions ParseCommandLine(const QList<QByteArray>& args);

}  // namespace wl::cli
