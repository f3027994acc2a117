#pragma once
// What the main window does for a user who starts it for the first time, or on another screen.
class QLabel;
class QMdiArea;
class QWidget;

// The text an empty main window shows: the three ways to a phone book. Hidden while one is open.
QLabel *addEmptyHint(QMdiArea *area);

// Moves and shrinks a window into the room of the screen it is on, as a place saved on a larger
// screen may lie partly off a smaller one.
void fitIntoScreen(QWidget *window);
