// TForm1: the main window. The user names a web page, chooses a depth and the display options,
// and runs headwriter ("Generate", also Enter in the page box) or headreader ("Report"). The tool
// runs as a child process while the window stays responsive (its controls and menu are disabled,
// a busy indicator and a "Cancel" button show); when it ends, the result list shows the command
// line, "Done" (followed by a warning line when the tool ended with a status other than 0) and
// the lines of the log file that the tool wrote. The list can be cleared and saved. The menu
// opens the page-list editor, the manual and the About box. Every control and menu has its Alt
// key, and the file dialogs open in the folder of the page typed.
//
// The window keeps its designed arrangement at 640 x 460, widened where the platform's fonts need
// room; the page box and the result list grow with the window, and the window cannot be made so
// small that a control is hidden.
#pragma once

#include "headbench/toolcommand.h"

#include <QMainWindow>
#include <QPointer>

class Dialogs;
class Ini;
class LineList;
class Project;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QMenu;
class QProcess;
class QProgressBar;
class QPushButton;
class TFileList;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  TForm1(const ProgramFiles& files, Ini& inifile, Project& TutorProject, Dialogs& dialogs,
         QWidget* parent = nullptr);
  ~TForm1() override;

  bool isRunning() const { return process != nullptr; }

 signals:
  // A tool run has ended and its results are in the list.
  void toolFinished();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private slots:
  void Button2Click();
  void New1Click();
  void ButtonGenerateClick();
  void ButtonReportClick();
  void Button3Click();
  void Button1Click();
  void Save1Click();
  void Createlist1Click();
  void Exit1Click();
  void Manual1Click();
  void About1Click();
  void cancelRun();

 private:
  enum class RunEnd { Done, NotStarted, Cancelled };

  void createPanel();
  QLayout* createPageControls();
  void createOptions();
  void createResultList();
  void createMenus();
  void createBusyIndicator();
  void showStoredLanguage();
  QPushButton* makeButton(const char* name, const QString& caption, const QString& hint,
                          QWidget* parent, const QSize& designed, void (TForm1::*handler)());
  QCheckBox* makeCheckBox(const char* name, const QString& caption, bool ticked, bool& flag);

  QString pageDirectory() const;
  QByteArray languageSetting() const;
  void runTool(const QString& program, const QString& logFile, const QString& options);
  void finishRun(RunEnd end, int status);
  void stopTool();
  void setRunning(bool running);
  void showLog(const QString& logFile);
  void saveResults(const QString& fileName);
  void addLine(const QString& line);

  const ProgramFiles files;
  Ini& inifile;
  Project& TutorProject;
  Dialogs& dialogs;

  QString currentPage;
  bool showMetas = true;
  bool showLinks = true;
  bool forceUpdate = false;
  bool viewOnly = false;

  QProcess* process = nullptr;
  QPointer<QWidget> focusBeforeRun;  // given back its focus when the run ends
  QString runProgram;
  QString runLog;
  QString staleLogStamp;  // the log as it was before the run: a log still so is not the run's
  bool runRewritesPages = false;  // a generator run without "View only, no change"
  bool cancelled = false;

  QFrame* MainPanel;
  QFrame* Panel1;
  QLabel* Label1;
  QLineEdit* Edit;
  QPushButton* Button2;
  QPushButton* ButtonReport;
  QPushButton* ButtonGenerate;
  QPushButton* Button3;
  QGroupBox* GroupBox1;
  QComboBox* ComboBox1;
  QLabel* Label2;
  QPushButton* Button1;
  QCheckBox* CheckBox1;
  QCheckBox* CheckBox4;
  QCheckBox* CheckBox2;
  QCheckBox* CheckBox3;
  QComboBox* comboLang;
  LineList* ListBox1;
  QMenu* File1;
  QMenu* Help1;
  QProgressBar* busyIndicator;
  QPushButton* cancelButton;
  TFileList* FileList;
};
