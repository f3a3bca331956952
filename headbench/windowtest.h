// Helpers of the window tests: dialogs answered from a script, access to the named components of
// a window, and a main window set up in a temporary program folder with a home folder of its own.
#pragma once

#include "headbench/dialogs.h"
#include "headbench/ini.h"
#include "headbench/project.h"
#include "headbench/testfiles.h"
#include "headbench/toolcommand.h"
#include "headbench/unit1.h"

#include <QAction>
#include <QList>
#include <QListWidget>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>

// Answers each dialog with the next scripted answer; no answer left means "Cancel".
class ScriptedDialogs final : public Dialogs {
 public:
  QStringList pageAnswers;
  QList<QStringList> pagesAnswers;
  QStringList saveAnswers;
  QStringList warnings;  // every warning shown, in order
  QStringList folders;   // the folder that each dialog was opened in, in order

  QString openPage(QWidget*, const QString& folder) override {
    folders.append(folder);
    return pageAnswers.isEmpty() ? QString() : pageAnswers.takeFirst();
  }
  QStringList openPages(QWidget*, const QString& folder) override {
    folders.append(folder);
    return pagesAnswers.isEmpty() ? QStringList() : pagesAnswers.takeFirst();
  }
  QString saveFile(QWidget*, const QString& folder) override {
    folders.append(folder);
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
  }
  void warn(QWidget*, const QString& message) override { warnings.append(message); }
};

// The component of `window` with the given name; the test fails when there is none.
template <typename T>
T* component(const QObject* window, const char* name) {
  T* found = window->findChild<T*>(name);
  if (!found) qFatal("no component %s", name);
  return found;
}

// The lines of a list box as they are shown.
QStringList shownLines(const QListWidget* list);

// The geometry of `widget` in the coordinates of its ancestor `frame`.
QRect rectIn(const QWidget* widget, const QWidget* frame);

// Checks that each named control of `window` is shown whole: visible, inside the window and its
// parent, at least as large as its content needs, and overlapping no other of the controls
// (a control may lie inside another named one, as a check box lies inside its group).
void verifyShownWhole(const QWidget* window, const QList<const char*>& names);

// The hint shown when the pointer rests at `position` of `widget`; empty when none shows.
QString hintAt(QWidget* widget, const QPoint& position);

// Runs `handle` on the modal window as soon as one is shown (by the next call that opens one).
void whenModalShown(std::function<void(QWidget*)> handle);

// A main window whose program folder and home folder are fresh temporary folders. HOME points
// to the home folder for as long as the rig lives, so the tools write their logs there. The
// settings file, when given, is written before the window is made, as it stands at start-up.
class MainWindowRig {
 public:
  explicit MainWindowRig(const QByteArray& settings = {});
  ~MainWindowRig();

  QString programDir() const { return program.path() + '/'; }
  QString homeDir() const { return home.path(); }

  // Types a page name into the edit box as a user would.
  void typePage(const QString& page);
  void click(const char* button);
  // Clicks the button and waits until the tool has ended.
  void runAndWait(const char* button);
  void trigger(const char* action);
  QStringList results() const;

  QTemporaryDir program;
  QTemporaryDir home;

 private:
  QByteArray savedHome;  // set before `files`, which follow HOME

 public:
  ProgramFiles files;
  Ini inifile;
  Project TutorProject{"untitled"};
  ScriptedDialogs dialogs;
  std::unique_ptr<TForm1> window;
};
