// TForm2: the About box, shown modally from the main window's "Help" menu.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

class TForm2 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

 private slots:
  void Button1Click();

 private:
  void createLabels();
  void createCloseButton();

  QFrame* Panel1;
  QLabel* Label1;
  QLabel* Label3;
  QLabel* Label4;
  QPushButton* Button1;
};
