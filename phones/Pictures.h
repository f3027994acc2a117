#pragma once
// Pictures and sizes that follow the screen and the palette: icons drawn as shapes at whatever
// size and scale they are shown (sharp at 200%), in the palette's text colour (readable on a dark
// theme); dialogs of a fixed size that grow to show their texts whole in the platform's font.
#include <QIcon>
#include <QString>

class QWidget;

// A named picture: Open, Close, Print, Copy, Move, Add, Delete, Search, First, Prev, Next, Last,
// Tag, Help, Modify. An unknown name gives an empty icon.
QIcon VectorIcon(const QString &name);

// Grows a fixed-size window so that every label and button shows its whole text and the window's
// caption fits its title bar; never shrinks it. Where a text is wider than the room before the next
// control on its row, or a box's font taller than the box (a larger desktop font, a longer
// translation), the whole window is first scaled by one factor, so that its places keep their
// proportions; at the font the places were made for nothing moves.
void FitToTexts(QWidget *window);

// The factor FitToTexts scales a window by: 1 when every text has its room.
double GrowthForTexts(const QWidget *window);

// Gives a control the name and description that assistive tools read out.
void Describe(QWidget *control, const QString &name, const QString &description = QString());
