/*
 * Builds the list of file name extensions that count as readable media. Two fixed tables and the
 * extension of each entry in outputFormats go into one list, which is then sorted and stripped of
 * repeats, so the order of the tables has no effect on the result. Nothing is cached: a call
 * builds a fresh list from constant data.
 */
#include "catalogue/InputExtensions.h"

#include "catalogue/OutputFormats.h"

#include <QStringView>

#include <algorithm>

namespace {

// The extensions that libavformat's demuxers declare.
constexpr QStringView demuxerExtensions[] {
    // Entries carry no dot and must be lower case, since nothing below trims them or changes their
    // case.
    u"264", u"265", u"302", u"3g2", u"3gp", u"669", u"722", u"aa", u"aa3", u"aac", u"aax", u"ac3", u"acm",
    u"adf", u"adp", u"ads", u"adx", u"aea", u"afc", u"aix", u"al", u"amf", u"ams", u"ape", u"apl", u"aptx",
    u"aptxhd", u"ast", u"avc", u"avi", u"avr", u"avs", u"avs2", u"avs3", u"bcstm", u"bfstm", u"binka", u"bit",
    u"bitpacked", u"bmv", u"brstm", u"c2", u"cdata", u"cdg", u"cdxl", u"cif", u"daud", u"dav", u"dbm",
    u"dfpwm", u"dif", u"digi", u"dmf", u"dsm", u"dss", u"dtk", u"dtm", u"dts", u"dtshd", u"dv", u"eac3",
    u"f4v", u"fap", u"far", u"flac", u"flm", u"flv", u"fsb", u"fwse", u"g722", u"g723_1", u"g729", u"gdm",
    u"genh", u"gsm", u"h261", u"h264", u"h265", u"h26l", u"hca", u"hevc", u"ifv", u"imx", u"ircam", u"ism",
    u"isma", u"ismv", u"it", u"ivr", u"j2b", u"kux", u"lvf", u"m15", u"m2a", u"m4a", u"m4b", u"m4v", u"mac",
    u"mca", u"mdl", u"med", u"mj2", u"mjpeg", u"mjpg", u"mk3d", u"mka", u"mks", u"mkv", u"mlp", u"mmcmp",
    u"mms", u"mo3", u"mod", u"mods", u"moflex", u"mov", u"mp2", u"mp3", u"mp4", u"mpa", u"mpc", u"mptm",
    u"msbc", u"msf", u"mt2", u"mtaf", u"mtm", u"musx", u"mvi", u"mxg", u"nist", u"nsp", u"nst", u"nut",
    u"obu", u"ogg", u"okt", u"oma", u"omg", u"paf", u"plm", u"psm", u"psp", u"pt36", u"ptm", u"pvf",
    u"qcif", u"rco", u"rcv", u"rsd", u"rso", u"s3m", u"sb", u"sbc", u"sbg", u"sdr2", u"sds", u"sdx", u"ser",
    u"sf", u"sfx", u"sfx2", u"sga", u"shn", u"sln", u"sph", u"st26", u"stk", u"stm", u"stp", u"str",
    u"svag", u"svs", u"sw", u"tak", u"thd", u"tta", u"ty", u"ty+", u"ub", u"ul", u"ult", u"umx", u"uw",
    u"v210", u"vag", u"vb", u"vc1", u"viv", u"vpk", u"vqe", u"vqf", u"vql", u"vt", u"webm", u"wow", u"wsd",
    u"xm", u"xmv", u"xpk", u"xvag", u"y4m", u"yop", u"yuv", u"yuv10",
};

// Common formats whose demuxers declare no extension and recognise a file by its content.
constexpr QStringView recognisedByContent[] {
    // An entry may also be the extension of an output format, as "wav" is; the repeat is dropped
    // later.
    u"aif", u"aifc", u"aiff", u"amr", u"asf", u"au", u"awb", u"caf", u"divx", u"m2ts", u"m2v", u"mpeg",
    u"mpg", u"mts", u"mxf", u"oga", u"ogv", u"opus", u"rm", u"rmvb", u"snd", u"spx", u"ts", u"voc", u"vob",
    u"w64", u"wav", u"wma", u"wmv", u"wv",
};

} // namespace

QStringList mediaFileExtensions()
{
    QStringList extensions;
    for (QStringView extension : demuxerExtensions)
        extensions << extension.toString();
    for (QStringView extension : recognisedByContent)
        extensions << extension.toString();
    // Adds extensions that neither table holds, such as "swf" and "raw".
    for (const OutputFormat &format : outputFormats)
        extensions << format.extension.toString();
    // std::unique compares neighbours only, so the sort has to come first. "raw" arrives from
    // eight output formats; sorting brings the eight together and one is kept.
    std::sort(extensions.begin(), extensions.end());
    // std::unique moves the kept texts forward and returns their new end; the erase cuts off the
    // leftover tail.
    extensions.erase(std::unique(extensions.begin(), extensions.end()), extensions.end());
    return extensions;
}
