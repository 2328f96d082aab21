#pragma once

#include <QStringView>

#include <array>
#include <cstddef>

// A UTF-16 text with a fixed capacity (terminator included) that can be composed
// at compile time, so that generated catalogue texts cost no allocation at run time.
template <qsizetype Capacity>
struct FixedText
{
    std::array<char16_t, Capacity> units {};
    qsizetype length = 0;

    constexpr void append(QStringView text)
    {
        for (qsizetype i = 0; i < text.size(); ++i)
            push(text.utf16()[i]);
    }

    constexpr void appendNumber(int value)
    {
        if (value < 0) {
            push(u'-');
            value = -value;
        }
        std::array<char16_t, 12> digits {};
        std::size_t count = 0;
        do {
            digits[count++] = char16_t(u'0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0)
            push(digits[--count]);
    }

    constexpr QStringView view() const { return QStringView(units.data(), length); }

private:
    // An overflow is a compile error when the text is built in a constant expression.
    constexpr void push(char16_t unit)
    {
        units.at(std::size_t(length)) = unit;
        ++length;
        units.at(std::size_t(length)) = 0;
    }
};

// Views onto the texts of an array of FixedText, for lists that are shown as they are.
template <qsizetype Capacity, std::size_t Count>
constexpr std::array<QStringView, Count> viewsOf(const std::array<FixedText<Capacity>, Count> &texts)
{
    std::array<QStringView, Count> views {};
    for (std::size_t i = 0; i < Count; ++i)
        views[i] = texts[i].view();
    return views;
}

template <typename T, std::size_t First, std::size_t Second>
constexpr std::array<T, First + Second> concatenated(const std::array<T, First> &first,
                                                     const std::array<T, Second> &second)
{
    std::array<T, First + Second> joined {};
    for (std::size_t i = 0; i < First; ++i)
        joined[i] = first[i];
    for (std::size_t i = 0; i < Second; ++i)
        joined[First + i] = second[i];
    return joined;
}
