#include "text/OutputText.h"

namespace {

bool isContinuation(uchar byte)
{
    return (byte & 0xC0) == 0x80;
}

// The code point of the well-formed sequence at the start of the bytes, with its length;
// a length of 0 when the bytes do not start with one (overlong forms, surrogates, values
// above U+10FFFF and cut sequences are not well-formed).
struct Sequence
{
    char32_t codePoint = 0;
    qsizetype length = 0;
};

Sequence utf8SequenceAt(QByteArrayView bytes)
{
    const uchar lead = uchar(bytes[0]);
    qsizetype length = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        smallest = 0x10000;
    } else {
        return {};
    }
    if (bytes.size() < length)
        return {};
    char32_t codePoint = lead & (0x7F >> length);
    for (qsizetype i = 1; i < length; ++i) {
        const uchar byte = uchar(bytes[i]);
        if (!isContinuation(byte))
            return {};
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < smallest || surrogate || codePoint > 0x10FFFF)
        return {};
    return {codePoint, length};
}

} // namespace

QString decodeOutputText(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        const uchar byte = uchar(bytes[i]);
        const Sequence sequence = byte < 0x80 ? Sequence {} : utf8SequenceAt(bytes.sliced(i));
        if (sequence.length == 0) {
            text.append(QChar(byte));
            ++i;
        } else {
            text.append(QChar::fromUcs4(sequence.codePoint));
            i += sequence.length;
        }
    }
    return text;
}
