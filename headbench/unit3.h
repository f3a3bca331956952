// TForm3: the manual window. Each showing is a fresh window that reads the manual file anew and
// shows it line by line in the system's fixed-width font, without wrapping, or the file's path
// followed by " not found" when it cannot be read.
// The text can be edited on screen; nothing is ever written back.
#pragma once

#include <QDialog>

class QFrame;
class QPlainTextEdit;
class QPushButton;

class TForm3 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm3(const QString& manualFile, QWidget* parent = nullptr);

 private slots:
  void Button1Click();

 private:
  void createToolBar();
  void createMemo();
  void loadManual(const QString& manualFile);

  QFrame* Panel1;
  QFrame* Panel2;
  QPushButton* Button1;
  QPlainTextEdit* Memo1;
};
