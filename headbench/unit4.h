// TFileList: the page-list editor. It builds a list of link lines, one per chosen page file
// (<a href="name">name</a>), which can be reordered, saved to a text file and loaded again. The
// window is created once and kept, so its list and name persist between showings; the list
// file's name is held by the program-wide Project object. The list and the name field grow with
// the window.
#pragma once

#include <QDialog>

class Dialogs;
class LineList;
class Project;
class QFrame;
class QLabel;
class QPushButton;

class TFileList : public QDialog {
  Q_OBJECT

 public:
  TFileList(Project& TutorProject, Dialogs& dialogs, QWidget* parent = nullptr);

 private slots:
  void addPageButtonClick();
  void delPageButtonClick();
  void upPageButtonClick();
  void downPageButtonClick();
  void newListButtonClick();
  void loadListButtonClick();
  void saveListButtonClick();
  void listCloseClick();

 private:
  void createPagePanel();
  void createListPanel();
  QPushButton* makeButton(const char* name, const QString& caption, QWidget* parent,
                          const QSize& designed, void (TFileList::*handler)());
  QString listDirectory() const;
  int selectedRow() const;
  void moveSelected(int step);

  Project& TutorProject;
  Dialogs& dialogs;

  QFrame* Panel1;
  QFrame* Panel3;
  QPushButton* addPageButton;
  QPushButton* delPageButton;
  QPushButton* upPageButton;
  QPushButton* downPageButton;
  LineList* PagesBox;
  QFrame* Panel2;
  QLabel* Label1;
  QLabel* listField;
  QPushButton* newListButton;
  QPushButton* loadListButton;
  QPushButton* saveListButton;
  QPushButton* listClose;
};
