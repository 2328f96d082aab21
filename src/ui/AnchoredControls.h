#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <vector>

// What a control does along one direction when its dialog is larger than its layout.
enum class Follow {
    Stay, // keeps its place and size
    Move, // keeps its distance from the dialog's right (or bottom) edge
    Grow, // keeps its place, and grows with the dialog
};

struct Anchor
{
    Follow across = Follow::Stay;
    Follow down = Follow::Stay;

    bool operator==(const Anchor &) const = default;
};

inline constexpr Anchor growsBothWays {Follow::Grow, Follow::Grow};
inline constexpr Anchor growsAcross {Follow::Grow, Follow::Stay};
inline constexpr Anchor movesRight {Follow::Move, Follow::Stay};
inline constexpr Anchor movesDown {Follow::Stay, Follow::Move};
inline constexpr Anchor movesDownRight {Follow::Move, Follow::Move};

// Keeps a dialog's anchored controls in place as the dialog is resized: each follows the
// dialog's right and bottom edges as its anchor says, by as much as the dialog is larger
// than its layout.
class AnchoredControls final : public QObject
{
    Q_OBJECT

public:
    // layoutSize: the dialog's size in its layout, at which every control stands where
    // it was laid out.
    AnchoredControls(QWidget &dialog, QSize layoutSize);

    // The control's place now is its place in the layout.
    void add(QWidget &control, Anchor anchor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct AnchoredControl
    {
        QPointer<QWidget> control;
        QRect laidOut;
        Anchor anchor;
    };

    void place(QSize dialogSize) const;

    QSize layoutSize;
    std::vector<AnchoredControl> controls;
};
