// Small helpers shared by the windows of headbench: fonts given in pixels, list boxes whose lines
// are bytes, and a fixed item height for list boxes.
//
// A list box line keeps the bytes it was made from, so that saving the list writes back exactly
// what a log or a list file held, whatever its encoding. It shows them as UTF-8 when they are
// valid UTF-8, and as Latin-1 otherwise.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>

class QListWidget;

QFont pixelFont(const QString& family, int pixels, bool bold = false);

// How a line of bytes is shown on screen.
QString displayText(const QByteArray& bytes);

void appendLine(QListWidget* list, const QByteArray& bytes);
void appendLine(QListWidget* list, const QString& text);  // stored as UTF-8
QList<QByteArray> linesOf(const QListWidget* list);

// Every item of the list box gets this height in pixels.
void setItemHeight(QListWidget* list, int pixels);
