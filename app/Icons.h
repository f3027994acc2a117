#pragma once
// The pictures of the toolbar buttons and the program's icon, drawn by the program itself.
#include <QIcon>

QIcon ToolIcon(const QString &name); // "Open", "Close", "Print", ... as the button captions
QIcon ProgramIcon();
