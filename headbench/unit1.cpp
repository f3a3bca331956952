#include "headbench/unit1.h"

#include "headbench/dialogs.h"
#include "headbench/formkit.h"
#include "headbench/ini.h"
#include "headbench/textfiles.h"
#include "headbench/unit2.h"
#include "headbench/unit3.h"
#include "headbench/unit4.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

TForm1::TForm1(const ProgramFiles& files, Ini& inifile, Project& TutorProject, Dialogs& dialogs,
               QWidget* parent)
    : QMainWindow(parent),
      files(files),
      inifile(inifile),
      TutorProject(TutorProject),
      dialogs(dialogs) {
  setObjectName("Form1");
  setWindowTitle("Headwriter v 1.7");
  setFont(pixelFont("MS Sans Serif", 11));
  resize(640, 460);

  createPanel();
  createResultList();
  createMenus();
  createBusyIndicator();
  showStoredLanguage();

  FileList = new TFileList(TutorProject, dialogs, this);
}

QPushButton* TForm1::makeButton(const char* name, const QString& caption, const QString& hint,
                                QWidget* parent, const QSize& designed, void (TForm1::*handler)()) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setToolTip(hint);
  keepDesignedSize(button, designed);
  connect(button, &QPushButton::clicked, this, handler);
  return button;
}

// Panel1, at the top: the page controls on the left, then the options. The distances below are
// those of the design at 640 x 460; the page box takes what the window gains in width.
void TForm1::createPanel() {
  MainPanel = new QFrame(this);
  MainPanel->setObjectName("MainPanel");
  MainPanel->setFont(pixelFont("MS Sans Serif", 13));
  setCentralWidget(MainPanel);

  Panel1 = new QFrame(MainPanel);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

  QLayout* pageControls = createPageControls();
  createOptions();
  auto* layout = new QHBoxLayout(Panel1);
  layout->setContentsMargins(designedMargins(Panel1, {16, 8, 15, 7}));
  layout->setSpacing(15);  // from "Browse" to the options
  layout->addStrut(153);   // the panel is 168 pixels high, as its content allows
  layout->addLayout(pageControls, 1);
  layout->addWidget(GroupBox1);
}

QLayout* TForm1::createPageControls() {
  Label1 = new QLabel("&Web page :", Panel1);
  Label1->setObjectName("Label1");
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  keepDesignedHeight(Label1, 24);  // the page box lies 24 pixels below the label's top

  Edit = new QLineEdit(Panel1);
  Edit->setObjectName("Edit");
  keepDesignedHeight(Edit, 24);
  Edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  Label1->setBuddy(Edit);
  connect(Edit, &QLineEdit::returnPressed, this, &TForm1::ButtonGenerateClick);

  Button2 =
      makeButton("Button2", "&Browse", "Select a page", Panel1, {65, 25}, &TForm1::Button2Click);
  ButtonReport = makeButton("ButtonReport", "&Report", "Report current meta-tags and links", Panel1,
                            {89, 33}, &TForm1::ButtonReportClick);
  ButtonGenerate = makeButton("ButtonGenerate", "&Generate", "Create or update meta-tags", Panel1,
                              {89, 33}, &TForm1::ButtonGenerateClick);
  Button3 =
      makeButton("Button3", "&Clear", "Clear results", Panel1, {75, 25}, &TForm1::Button3Click);

  auto* page = new QHBoxLayout;
  page->addWidget(Edit, 1, Qt::AlignTop);
  page->addSpacing(7);
  page->addWidget(Button2, 0, Qt::AlignTop);
  auto* run = new QHBoxLayout;
  run->addSpacing(8);
  run->addWidget(ButtonReport);
  run->addSpacing(47);
  run->addWidget(ButtonGenerate);
  run->addStretch();
  auto* clear = new QHBoxLayout;
  clear->addSpacing(16);
  clear->addWidget(Button3);
  clear->addStretch();

  auto* column = new QVBoxLayout;
  column->setSpacing(0);
  column->addSpacing(8);  // the label's top is 8 pixels below the options' top
  column->addWidget(Label1);
  column->addLayout(page);
  column->addSpacing(15);
  column->addLayout(run);
  column->addSpacing(15);
  column->addLayout(clear);
  column->addStretch();
  return column;
}

QCheckBox* TForm1::makeCheckBox(const char* name, const QString& caption, bool ticked, bool& flag) {
  auto* box = new QCheckBox(caption, GroupBox1);
  box->setObjectName(name);
  box->setChecked(ticked);
  // The flag follows the box, whichever way its state changes.
  connect(box, &QCheckBox::toggled, this, [&flag](bool on) { flag = on; });
  return box;
}

// GroupBox1, in a grid of the design's rows (at 16, 48, 72, 96 and 120 pixels from its top) and
// columns (the depth box at 24, its label at 72, the "Page only" button and the language box at
// 168). A label longer than its designed room widens the group, to the left, rather than run
// into the button.
void TForm1::createOptions() {
  GroupBox1 = new QGroupBox("Options", Panel1);
  GroupBox1->setObjectName("GroupBox1");
  GroupBox1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

  ComboBox1 = new QComboBox(GroupBox1);
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->setEditable(true);
  ComboBox1->addItems({"0", "1", "2", "3", "4", "5"});
  ComboBox1->setCurrentIndex(0);
  keepDesignedSize(ComboBox1, {41, 24});

  Label2 = new QLabel("&Depth for links", GroupBox1);
  Label2->setObjectName("Label2");
  Label2->setBuddy(ComboBox1);

  Button1 = makeButton("Button1", "&Page only", "Parse the page, ignore links", GroupBox1, {89, 25},
                       &TForm1::Button1Click);

  CheckBox1 = makeCheckBox("CheckBox1", "Display &metas", true, showMetas);
  CheckBox4 = makeCheckBox("CheckBox4", "Display &links", true, showLinks);
  CheckBox2 = makeCheckBox("CheckBox2", "Force &update", false, forceUpdate);
  CheckBox3 = makeCheckBox("CheckBox3", "&View only, no change", false, viewOnly);

  comboLang = new QComboBox(GroupBox1);
  comboLang->setObjectName("comboLang");
  comboLang->setEditable(true);
  comboLang->addItems({"english", QString::fromUtf8("fran\u00e7ais")});
  comboLang->setCurrentIndex(0);
  comboLang->setToolTip("Define the \"language\" meta-tag");
  keepDesignedSize(comboLang, {89, 24});
  // Grey in every state: while a tool runs the box is disabled, and its text must stay readable
  // on the grey (dark enough for a contrast of more than 4.5 to 1).
  QPalette grey = comboLang->palette();
  grey.setColor(QPalette::Base, QColor(0xc0, 0xc0, 0xc0));
  grey.setColor(QPalette::Disabled, QPalette::Text, QColor(0x40, 0x40, 0x40));
  comboLang->setPalette(grey);

  auto* grid = new QGridLayout(GroupBox1);
  grid->setContentsMargins(designedMargins(GroupBox1, {24, 16, 16, 9}));
  grid->setSpacing(0);
  grid->setColumnMinimumWidth(1, 7);   // from the depth box to its label
  grid->setColumnMinimumWidth(2, 90);  // the label's room: the group is 273 pixels wide
  grid->setColumnMinimumWidth(3, 6);   // from the label to "Page only", at the least
  grid->setRowMinimumHeight(1, 7);     // from the first row to the check boxes
  grid->addWidget(ComboBox1, 0, 0);
  grid->addWidget(Label2, 0, 2);
  grid->addWidget(Button1, 0, 4);
  int row = 2;
  for (QCheckBox* box : {CheckBox1, CheckBox4, CheckBox2}) {
    grid->setRowMinimumHeight(row, 24);
    grid->addWidget(box, row++, 0, 1, 3);
  }
  // The last check box lies below the language box and may reach under it.
  grid->setRowMinimumHeight(row, 24);
  grid->addWidget(CheckBox3, row, 0, 1, 5);
  grid->addWidget(comboLang, 3, 4, 2, 1, Qt::AlignVCenter);
}

void TForm1::createResultList() {
  ListBox1 = new LineList(20, MainPanel);
  ListBox1->setObjectName("ListBox1");
  ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListBox1->setToolTip("Dipslay of meta-tags and links");
  ListBox1->setFont(pixelFont("MS Sans Serif", 16, true));

  auto* layout = new QVBoxLayout(MainPanel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel1);
  layout->addWidget(ListBox1, 1);
}

void TForm1::createMenus() {
  File1 = menuBar()->addMenu("&File");
  File1->setObjectName("File1");
  const auto addItem = [this](QMenu* menu, const char* name, const QString& caption,
                              void (TForm1::*handler)()) {
    QAction* action = menu->addAction(caption, this, handler);
    action->setObjectName(name);
  };
  addItem(File1, "New1", "&Browse web pages", &TForm1::New1Click);
  addItem(File1, "Createlist1", "&Create list", &TForm1::Createlist1Click);
  addItem(File1, "Save1", "&Save results", &TForm1::Save1Click);
  addItem(File1, "Exit1", "E&xit", &TForm1::Exit1Click);

  Help1 = menuBar()->addMenu("&Help");
  Help1->setObjectName("Help1");
  addItem(Help1, "Manual1", "&Manual", &TForm1::Manual1Click);
  addItem(Help1, "About1", "&About", &TForm1::About1Click);
}

void TForm1::createBusyIndicator() {
  busyIndicator = new QProgressBar(this);
  busyIndicator->setObjectName("busyIndicator");
  busyIndicator->setRange(0, 0);  // no known end: the bar shows activity only
  busyIndicator->setMaximumHeight(16);
  cancelButton = new QPushButton("Ca&ncel", this);
  cancelButton->setObjectName("cancelButton");
  cancelButton->setToolTip("Stop the running tool");
  connect(cancelButton, &QPushButton::clicked, this, &TForm1::cancelRun);
  statusBar()->addPermanentWidget(busyIndicator, 1);
  statusBar()->addPermanentWidget(cancelButton);
  statusBar()->hide();
}

// The language box starts with the language that the settings file holds, so that a "Generate"
// after a restart stores that language again rather than the first of the list.
void TForm1::showStoredLanguage() {
  const auto stored = inifile.value("language");
  if (!stored) return;
  const QString language = displayText(*stored);
  const int index = comboLang->findText(language);
  if (index >= 0)
    comboLang->setCurrentIndex(index);
  else
    comboLang->setEditText(language);
}

// The folder of the page typed in the edit box, where the file dialogs open.
QString TForm1::pageDirectory() const {
  return directoryOf(Edit->text());
}

// The language to store: the bytes that the settings file holds already when the box shows them
// unchanged (whatever their encoding), else the box's text.
QByteArray TForm1::languageSetting() const {
  const QString shown = comboLang->currentText();
  const auto stored = inifile.value("language");
  if (stored && displayText(*stored) == shown) return *stored;
  return shown.toUtf8();
}

void TForm1::Button2Click() {
  const QString page = dialogs.openPage(this, pageDirectory());
  if (page.isEmpty()) return;
  currentPage = page;
  Edit->setText(page);
}

void TForm1::New1Click() {
  Button2Click();
}

void TForm1::ButtonGenerateClick() {
  const QString options =
      generatorOptions(ComboBox1->currentText(), showMetas, showLinks, forceUpdate, viewOnly);
  // The language goes into the settings file before every run, even one that stops at once;
  // the tool reads it from there. The file is read again first, so that what the user wrote into
  // it since is kept. A failed write does not hold up the run.
  inifile.load();
  inifile.set("language", languageSetting());
  inifile.save();
  runTool(files.generator, files.generatorLog, options);
}

void TForm1::ButtonReportClick() {
  runTool(files.report, files.reportLog, reportOptions(showMetas, showLinks));
}

void TForm1::Button3Click() {
  ListBox1->clear();
}

void TForm1::Button1Click() {
  ComboBox1->setCurrentIndex(0);
  ComboBox1->update();
}

void TForm1::Save1Click() {
  const QString fileName = dialogs.saveFile(this, pageDirectory());
  if (!fileName.isEmpty()) saveResults(fileName);
}

void TForm1::Createlist1Click() {
  FileList->exec();
}

void TForm1::Exit1Click() {
  close();
}

void TForm1::Manual1Click() {
  TForm3 manual(files.manual, this);
  manual.exec();
}

void TForm1::About1Click() {
  TForm2 about(this);
  about.exec();
}

void TForm1::addLine(const QString& line) {
  appendLine(ListBox1, line);
}

void TForm1::runTool(const QString& program, const QString& logFile, const QString& options) {
  ListBox1->clear();
  currentPage = Edit->text();
  if (currentPage.isEmpty()) {
    addLine("Type a filename, please...");
    return;
  }
  if (!fileExists(program)) {
    addLine("Error, " + quotedProgram(program) + " not found");
    return;
  }
  const ToolCommand command = buildToolCommand(program, options, currentPage);
  addLine(command.text);

  runProgram = program;
  runLog = logFile;
  staleLogStamp = fileStamp(logFile);
  runRewritesPages = program == files.generator && !viewOnly;
  cancelled = false;
  process = new QProcess(this);
  // The tools write their results into the log; what they print on the console is not shown.
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) finishRun(RunEnd::NotStarted, 0);
  });
  connect(process, &QProcess::finished, this, [this](int status, QProcess::ExitStatus how) {
    // A tool that a signal ended has no status of its own: 128 and the signal, as a shell says.
    if (how == QProcess::CrashExit) status = 128 + status;
    finishRun(cancelled ? RunEnd::Cancelled : RunEnd::Done, status);
  });
  setRunning(true);
  process->start(command.program, command.arguments);
}

// The first press asks the tool to end, as a terminal's Ctrl+C would, so that it removes the
// temporary file of a page it was writing; a second press ends it at once.
void TForm1::cancelRun() {
  if (!process) return;
  if (cancelled)
    process->kill();
  else
    process->terminate();
  cancelled = true;
}

void TForm1::finishRun(RunEnd end, int status) {
  QString note;
  switch (end) {
    case RunEnd::Done:
      addLine("Done");
      break;
    case RunEnd::NotStarted:
      addLine("Error, not executed");
      break;
    case RunEnd::Cancelled:
      addLine("Cancelled");
      if (runRewritesPages) note = kCancelledRewriteNote;
      break;
  }
  const int noteRow = ListBox1->count();
  // A tool that refused its command line ends before it removes its old log: that log tells of an
  // earlier run, and is not shown as this one's.
  const bool stale =
      end == RunEnd::Done && !staleLogStamp.isEmpty() && fileStamp(runLog) == staleLogStamp;
  const bool logFound = !stale && fileExists(runLog);
  if (logFound)
    showLog(runLog);
  else if (!stale)
    addLine(runLog + " not found");
  // A failure is told right below "Done", not left to a line somewhere in a long log.
  if (end == RunEnd::Done && status != 0) {
    std::optional<QStringList> log;
    if (logFound) {
      log.emplace();
      for (int row = noteRow; row < ListBox1->count(); ++row)
        log->append(ListBox1->item(row)->text());
    }
    note = failedRunNote(runProgram, status, log);
  }
  if (!note.isEmpty()) insertLine(ListBox1, noteRow, note);
  process->deleteLater();
  process = nullptr;
  setRunning(false);
  emit toolFinished();
}

void TForm1::setRunning(bool running) {
  if (running) focusBeforeRun = QApplication::focusWidget();
  Panel1->setEnabled(!running);
  menuBar()->setEnabled(!running);
  statusBar()->setVisible(running);
  if (!running && focusBeforeRun) focusBeforeRun->setFocus();
}

void TForm1::showLog(const QString& logFile) {
  const auto lines = readLogLines(logFile);
  if (!lines) {
    addLine(logFile + " not found");
    return;
  }
  if (lines->isEmpty()) addLine("Log file empty");
  for (const QByteArray& line : *lines) appendLine(ListBox1, line);
}

void TForm1::saveResults(const QString& fileName) {
  if (!writeLines(fileName, linesOf(ListBox1))) addLine("Enable to write into " + fileName);
}

// Stops a tool still running: asks it to end and, should it not, ends it at once. Its end is no
// longer shown.
void TForm1::stopTool() {
  if (!process) return;
  process->disconnect(this);
  process->terminate();
  if (!process->waitForFinished(5000)) {
    process->kill();
    process->waitForFinished();
  }
  delete process;
  process = nullptr;
}

TForm1::~TForm1() {
  stopTool();
}

void TForm1::closeEvent(QCloseEvent* event) {
  // Closing the window ends the program: a tool still running is stopped first.
  stopTool();
  event->accept();
}
