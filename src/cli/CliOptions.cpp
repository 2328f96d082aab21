/*
 * Holds the table of options and reads an argument list against it. parseArguments walks the
 * arguments once, looks each option up with findOptionRow and files it under the request's
 * switches or values, and puts the rest under files; the first fault ends the walk with a
 * usageError. optionName and helpText read the same table, so a new row is parsed, named in
 * messages and shown in the help without further code here.
 */
#include "cli/CliOptions.h"

#include "catalogue/BuiltinPresets.h"

#include <QStringBuilder>

#include <array>

namespace {

// One option as the parser and the help see it. valueName has two uses: whether it is empty
// decides if the parser expects a value, and its text is the placeholder shown in the help and in
// the message about a missing value.
struct OptionRow
{
    CliOption option;
    QStringView longName;
    QStringView shortName; // empty when there is none
    QStringView valueName; // empty for a switch
    QStringView help;
};

// The help prints the rows in this order. The array's size is written out, so a new row needs the
// number raised, or the table does not compile; a number too high would add blank rows to the
// help.
constexpr std::array<OptionRow, 34> optionTable {{
    {CliOption::Format, u"--format", u"-f", u"FORMAT",
     u"output format: its ffmpeg argument (\"avi\", \"ogg -vn\") or the name in the list (\"AVI\", \"MKV\")"},
    {CliOption::Preset, u"--preset", u"-p", u"NAME|FILE", u"start from a preset: its name (see --list-presets) or a preset file"},
    {CliOption::VideoCodec, u"--video-codec", {}, u"LABEL", u"video codec by its label in the format's list"},
    {CliOption::AudioCodec, u"--audio-codec", {}, u"LABEL", u"audio codec by its label in the format's list"},
    {CliOption::ShowAll, u"--show-all", {}, {}, u"take codec labels from the catalogue-wide lists"},
    {CliOption::NoShowAll, u"--no-show-all", {}, {}, u"take codec labels from the format's own lists"},
    {CliOption::Size, u"--size", {}, u"WxH", u"frame size, \"\" for the source's"},
    {CliOption::FrameRate, u"--frame-rate", {}, u"RATE", u"frames per second, \"\" for the source's"},
    {CliOption::VideoBitrate, u"--video-bitrate", {}, u"KBITS", u"video bitrate in kbit/s, or a quality level \"CRF 23\""},
    {CliOption::Quality, u"--quality", {}, u"N", u"constant quality level, as --video-bitrate \"CRF N\""},
    {CliOption::Channels, u"--channels", {}, u"NAME", u"Default, \"No Audio\", Mono, Stereo or Surround"},
    {CliOption::SampleRate, u"--sample-rate", {}, u"HZ", u"audio sampling rate, \"\" for the source's"},
    {CliOption::AudioBitrate, u"--audio-bitrate", {}, u"KBITS", u"audio bitrate in kbit/s"},
    {CliOption::TrimStart, u"--start", {}, u"TIME", u"where the output starts in each file: 65.5, 1:05 or 0:01:05.5"},
    {CliOption::TrimEnd, u"--end", {}, u"TIME", u"where the output ends in each file, after the start"},
    {CliOption::Crop, u"--crop", {}, u"auto|T:B:L:R", u"take the black borders off, or margins in pixels"},
    {CliOption::OutputFolder, u"--output-folder", u"-o", u"DIR", u"where the outputs go (an existing folder)"},
    {CliOption::Name, u"--name", {}, u"PATTERN",
     u"name the outputs from tags and path, \"{artist}/{album}/{track:02} {title}\"; \"\" after the source"},
    {CliOption::Loudness, u"--loudness", {}, u"LUFS",
     u"bring each output to this integrated loudness (-70 to -5; -23 broadcast, -16 podcasts, -14 streaming)"},
    {CliOption::TruePeak, u"--true-peak", {}, u"DBTP", u"with --loudness, the true peak's ceiling (-9 to 0, -1 unless given)"},
    {CliOption::TargetSize, u"--target-size", {}, u"SIZE",
     u"aim each video output at this size, encoded in two passes (\"8MB\", \"700MiB\"; 1 MB = 1,000,000 bytes)"},
    {CliOption::Jobs, u"--jobs", u"-j", u"N", u"conversions at once, 1 to 64"},
    {CliOption::NoConfig, u"--no-config", {}, {}, u"ignore the window's settings (the default)"},
    {CliOption::WindowSettings, u"--window-settings", {}, {}, u"start from the window's last settings (tmc.cfg)"},
    // No "-n": to anyone who knows ffmpeg it means "never overwrite".
    {CliOption::DryRun, u"--dry-run", {}, {}, u"print each file's ffmpeg command line and run nothing (no -n)"},
    {CliOption::Preview, u"--preview", {}, u"SECONDS",
     u"convert a sample of each file's middle into the output folder and print its path"},
    {CliOption::Json, u"--json", {}, {}, u"report one JSON object per event on standard output"},
    {CliOption::Info, u"--info", {}, {}, u"print what each file holds and convert nothing (with --json, one JSON object per file)"},
    {CliOption::ListFormats, u"--list-formats", {}, {}, u"list the output formats"},
    {CliOption::ListCodecs, u"--list-codecs", {}, u"FORMAT", u"list a format's codecs"},
    {CliOption::ListPresets, u"--list-presets", {}, {}, u"list the presets, built-in first, one a line"},
    {CliOption::SavePreset, u"--save-preset", {}, u"NAME", u"save the choices on the line as a preset, convert nothing"},
    {CliOption::Help, u"--help", u"-h", {}, u"show this help"},
    {CliOption::Version, u"--version", {}, {}, u"show the version"},
}};

// A name must match whole and in the same case, so "--form" does not find "--format". The short
// name is compared only where there is one, as an empty one would equal an empty name. The pointer
// leads into the constant table and stays valid.
const OptionRow *findOptionRow(QStringView name)
{
    for (const OptionRow &row : optionTable) {
        if (name == row.longName || (!row.shortName.isEmpty() && name == row.shortName))
            return &row;
    }
    return nullptr;
}

// A lone "-" counts as a file. "-16" counts as an option when it stands by itself, but not after
// "--loudness", where parseArguments takes it as the value before this test sees it.
bool isOption(QStringView argument)
{
    return argument.size() > 1 && argument.startsWith(u'-');
}

} // namespace

QString defaultPresetName()
{
    return builtinPresets[defaultBuiltinPreset].name.toString();
}

// Searches the values only, so a switch gives nullopt even when it is set. An option given as ""
// gives an empty string, which callers must keep apart from nullopt: --size "" asks for the
// source's size, while no --size leaves the stored one.
std::optional<QString> CliRequest::value(CliOption option) const
{
    const auto found = values.find(option);
    if (found == values.end())
        return std::nullopt;
    return found->second;
}

ParsedArguments parseArguments(const QStringList &arguments)
{
    ParsedArguments parsed;
    CliRequest &request = parsed.request;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // optionsEnded is tested first, so after the first "--" a second one is kept as a file
        // name.
        if (optionsEnded || !isOption(argument)) {
            request.files.append(argument);
            continue;
        }
        if (argument == u"--") {
            optionsEnded = true;
            continue;
        }
        // Only long options are split, at their first "=". In "--format=avi" the sign is at 8, so
        // the name is the first 8 characters and the value starts at 9. "-f=avi" is looked up
        // whole and is unknown.
        const qsizetype equals = argument.startsWith(u"--") ? argument.indexOf(u'=') : -1;
        const QStringView name = equals < 0 ? QStringView(argument) : QStringView(argument).left(equals);
        const OptionRow *row = findOptionRow(name);
        if (row == nullptr) {
            // What was read before the fault stays in the returned request, here and at the other
            // early returns, so a caller has to look at usageError before using it.
            parsed.usageError = QStringLiteral("unknown option '%1'").arg(name);
            return parsed;
        }
        if (row->valueName.isEmpty()) {
            if (equals >= 0) {
                parsed.usageError = QStringLiteral("option '%1' takes no value").arg(name);
                return parsed;
            }
            request.switches.insert(row->option);
            continue;
        }
        if (equals >= 0) {
            // Everything after the first "=" is the value, further "=" signs included. "--size="
            // gives an empty value, which counts as given.
            request.values[row->option] = argument.sliced(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // Moving i on uses the next argument up, so the loop does not read it again as a file
            // or an option. Even "--" is taken as a value here and then does not end the options.
            request.values[row->option] = arguments[++i];
        } else {
            parsed.usageError = QStringLiteral("option '%1' needs a value (%2)").arg(name, row->valueName);
            return parsed;
        }
    }
    return parsed;
}

QString optionName(CliOption option)
{
    for (const OptionRow &row : optionTable) {
        if (row.option == option)
            return row.longName.toString();
    }
    // Reached only for an option without a row in the table; its name is then empty.
    return {};
}

QString helpText()
{
    QString text = QStringLiteral("usage: tavrinmc-cli [options] [--] FILE...\n"
                                  "       tavrinmc-cli --list-formats | --list-codecs FORMAT | --list-presets\n"
                                  "       tavrinmc-cli [options] --save-preset NAME\n"
                                  "Converts each FILE with ffmpeg into the output folder. Without --format or "
                                  "--preset the\npreset \"%1\" is used; the options below change its "
                                  "choices.\n\n").arg(defaultPresetName());
    for (const OptionRow &row : optionTable) {
        // Four blanks are as wide as "-f, ", so the long names start in the same column with or
        // without a short one.
        QString names = row.shortName.isEmpty() ? QStringLiteral("    ") : row.shortName % u", ";
        names += row.longName;
        if (!row.valueName.isEmpty())
            names += u' ' % row.valueName;
        // Pads the names to 28 columns: "-f, --format FORMAT" has 19 characters and gets 9 blanks.
        // Longer names are not cut but push their help text to the right.
        text += QStringLiteral("  %1  %2\n").arg(names, -28).arg(row.help);
    }
    text += QStringLiteral("\nExit status: 0 all converted, 1 some failed, 2 usage error, 130 interrupted.\n"
                           "See tavrinmc-cli(1).\n");
    return text;
}
