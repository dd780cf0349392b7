// SPDX-License-Identifier: MIT
#include "CommandOptions.h"

#include "platform/Error.h"
#include "platform/LocalText.h"

#include <algorithm>

namespace wl::cli {

namespace {

[[noreturn]] void bad(const QString& text)
{
    throw Error(text);
}

enum class Number { Ok, NotANumber, TooLarge };

// Whole digits only (decimal, or hexadecimal after 0x where allowed): "1e6", "5.0" or
// " 7" are refused rather than guessed at, since a script that passes them most likely
// has a bug.
Number parseUnsigned(QStringView text, std::uint64_t max, bool allowHex, std::uint64_t& value)
{
    std::uint64_t base = 10;
    if (allowHex && text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        base = 16;
        text = text.mid(2);
    }
    if (text.isEmpty())
        return Number::NotANumber;
    value = 0;
    bool tooLarge = false;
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
        if (value > (max - digit) / base)
            tooLarge = true;
        else
            value = value * base + digit;
    }
    return tooLarge ? Number::TooLarge : Number::Ok;
}

std::uint64_t parseCount(const QString& text)
{
    const QString range = QStringLiteral("0 to %1").arg(CommandOptions::kMaxCount);
    QStringView digits(text);
    const bool negative = digits.startsWith(u'-');
    if (negative || digits.startsWith(u'+'))
        digits = digits.mid(1);
    std::uint64_t value = 0;
    const Number check = parseUnsigned(digits, CommandOptions::kMaxCount, false, value);
    if (check == Number::NotANumber)
        bad(QStringLiteral("--count: not a whole number: %1").arg(text));
    if (check == Number::TooLarge || (negative && value != 0))
        bad(QStringLiteral("--count: %1 is out of range (%2)").arg(text, range));
    return value;
}

std::uint64_t parseSeed(const QString& text)
{
    const std::uint64_t max = ~std::uint64_t{0};
    std::uint64_t value = 0;
    if (parseUnsigned(text, max, true, value) != Number::Ok)
        bad(QStringLiteral("--seed: not a whole number from 0 to %1: %2").arg(max).arg(text));
    return value;
}

// K/N, 1 <= K <= N.
void parseShard(const QString& text, CommandOptions& options)
{
    const qsizetype slash = text.indexOf(u'/');
    const std::uint64_t max = ~std::uint64_t{0};
    std::uint64_t k = 0;
    std::uint64_t n = 0;
    const Number kCheck = slash < 0 ? Number::NotANumber
                                    : parseUnsigned(QStringView(text).left(slash), max, false, k);
    const Number nCheck = slash < 0
                              ? Number::NotANumber
                              : parseUnsigned(QStringView(text).mid(slash + 1), max, false, n);
    if (kCheck == Number::NotANumber || nCheck == Number::NotANumber)
        bad(QStringLiteral("--shard: not K/N in whole numbers: %1").arg(text));
    if (kCheck == Number::TooLarge || nCheck == Number::TooLarge)
        bad(QStringLiteral("--shard: K and N must be at most %1: %2").arg(max).arg(text));
    if (n == 0)
        bad(QStringLiteral("--shard: N must be at least 1: %1").arg(text));
    if (k == 0 || k > n)
        bad(QStringLiteral("--shard: K must be from 1 to N: %1").arg(text));
    options.shardIndex = k;
    options.shardCount = n;
}

unsigned parseJobs(const QString& text)
{
    // Far more threads than any machine has cores only costs memory.
    constexpr std::uint64_t kMaxJobs = 1024;
    std::uint64_t value = 0;
    const Number check = parseUnsigned(text, kMaxJobs, false, value);
    if (check != Number::Ok || value == 0)
        bad(QStringLiteral("--jobs: not a whole number from 1 to %1: %2").arg(kMaxJobs).arg(text));
    return static_cast<unsigned>(value);
}

}  // namespace

CommandOptions ParseCommandLine(const QList<QByteArray>& args)
{
    CommandOptions options;
    // Help and the version win over everything else on the line, mistakes included:
    // whoever asks for them is about to fix them. The first of the two wins.
    for (const QByteArray& arg : args) {
        if (arg == "--")
            break;
        if (arg == "-h" || arg == "--help") {
            options.help = true;
            return options;
        }
        if (arg == "--version") {
            options.version = true;
            return options;
        }
    }
    bool sawLf = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QByteArray& arg = args[i];
        if (arg == "--") {
            options.files += args.mid(i + 1);
            break;
        }
        if (!arg.startsWith('-') || arg == "-") {
            options.files.append(arg);
            continue;
        }

        // Split "--name=value" and "-nVALUE" / "-oFILE" into a name and an attached value.
        // Values stay bytes: a file name goes to the file system as it was given.
        QByteArray rawName = arg;
        std::optional<QByteArray> attached;
        if (arg.startsWith("--")) {
            const qsizetype eq = arg.indexOf('=');
            if (eq > 0) {
                rawName = arg.left(eq);
                attached = arg.mid(eq + 1);
            }
        } else if (arg.size() > 2) {
            rawName = arg.left(2);
            attached = arg.mid(2);
        }
        const QString name = ShownName(rawName);

        auto rawValue = [&]() -> QByteArray {
            if (attached)
                return *attached;
            if (i + 1 >= args.size())
                bad(QStringLiteral("option %1 needs a value").arg(name));
            return args[++i];
        };
        auto value = [&]() { return ShownName(rawValue()); };
        auto flag = [&]() {
            if (attached)
                bad(QStringLiteral("option %1 takes no value").arg(name));
        };

        if (name == QLatin1String("-n") || name == QLatin1String("--count")) {
            options.count = parseCount(value());
        } else if (name == QLatin1String("-o") || name == QLatin1String("--output")) {
            options.output = rawValue();
            if (options.output.isEmpty())
                bad(QStringLiteral("option %1 needs a file name").arg(name));
        } else if (name == QLatin1String("--format")) {
            const QString format = value();
            if (format == QLatin1String("text"))
                options.format = OutputFormat::Text;
            else if (format == QLatin1String("csv"))
                options.format = OutputFormat::Csv;
            else
                bad(QStringLiteral("--format: unknown format '%1' (text or csv)").arg(format));
        } else if (name == QLatin1String("--encoding")) {
            const QString encoding = value();
            if (encoding == QLatin1String("local"))
                options.encoding = InputEncoding::Local;
            else if (encoding == QLatin1String("auto"))
                options.encoding = InputEncoding::Auto;
            else
                bad(QStringLiteral("--encoding: unknown encoding '%1' (local or auto)")
                        .arg(encoding));
        } else if (name == QLatin1String("--seed")) {
            options.seed = parseSeed(value());
        } else if (name == QLatin1String("--shard")) {
            parseShard(value(), options);
        } else if (name == QLatin1String("-j") || name == QLatin1String("--jobs")) {
            options.jobs = parseJobs(value());
        } else if (name == QLatin1String("--secure")) {
            flag();
            options.secure = true;
        } else if (name == QLatin1String("--no-space")) {
            flag();
            options.space = false;
        } else if (name == QLatin1String("--double-space")) {
            flag();
            options.doubleSpace = true;
        } else if (name == QLatin1String("--lf")) {
            flag();
            options.lf = true;
            sawLf = true;
        } else if (name == QLatin1String("--unique")) {
            flag();
            options.unique = true;
        } else if (name == QLatin1String("--stats")) {
            flag();
            options.stats = true;
        } else if (name == QLatin1String("-h") || name == QLatin1String("--help")) {
            flag();
            options.help = true;
        } else if (name == QLatin1String("--version")) {
            flag();
            options.version = true;
        } else {
            bad(QStringLiteral("unknown option: %1 (see --help)").arg(ShownName(arg)));
        }
    }
    if (options.help || options.version)
        return options;
    if (sawLf && options.format == OutputFormat::Csv)
        bad(QStringLiteral("--lf applies to --format text only: a csv line has no line end"));
    if (options.secure && options.seed)
        bad(
            QStringLiteral("--secure and --seed exclude each other: secure picks never repeat "
                           "a run"));
    if (options.files.isEmpty())
        bad(QStringLiteral("no word files given (see --help)"));
    if (std::count_if(options.files.cbegin(), options.files.cend(), IsStandardInput) > 1)
        bad(QStringLiteral("standard input (-) can be a word file only once"));
    return options;
}

}  // namespace wl::cli
