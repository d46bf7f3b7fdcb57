#include "app/frmMain.h"

#include "config/uConfig.h"
#include "config/uErrors.h"
#include "config/uLocalization.h"
#include "config/uState.h"
#include "data/dmCon.h"
#include "data/uAmount.h"
#include "data/uBoard.h"
#include "data/uCaseDetails.h"
#include "data/uDivisionProposal.h"
#include "data/uDivisionQuery.h"
#include "data/uPropertyQuery.h"
#include "documents/uClaim.h"
#include "documents/uDivisionExport.h"
#include "office/uUnoServer.h"
#include "office/uWordEngine.h"
#include "dialogs/uAccelerators.h"
#include "dialogs/uCommand.h"
#include "dialogs/frmProposal.h"
#include "dialogs/uDialogFactory.h"
#include "dialogs/uFindBar.h"
#include "dialogs/uGridView.h"
#include "dialogs/uIcons.h"
#include "dialogs/uPrompts.h"
#include "dialogs/uRadioGroup.h"
#include "presentation/uBoardPresenter.h"
#include "presentation/uOwnPropertyModel.h"
#include "presentation/uBoardTexts.h"
#include "presentation/uUndoHistory.h"
#include "app/uQtTranslation.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Passed to the save prompts of both the create and the save-as command, so new files and copies
// get the same extension.
constexpr auto CalculationSuffix = "dop";

} // namespace

TMainFrm::TMainFrm(QStringList arguments, QWidget *parent) : QMainWindow(parent), m_arguments(std::move(arguments))
{
    // The settings and the language first, so that the window is built and measured in the
    // texts it shows; it listens for later changes of the language once it is built.
    InitConfig();
    LoadIniSettings();
    try {
        ApplyIniSettings();
    } catch (const DolmiraError &e) {
        // A broken language file must not stop the program: it starts with the built-in texts.
        m_startupError = e.message();
    }
    InterfaceTextRegistry::instance().addListener(this);

    setWindowTitle(QStringLiteral("Dolmira"));
    setWindowIcon(ColorIcon(iconAbout));
    buildActions();
    // No calculation is open yet.
    enableCalculationActions(false, false);
    buildMenu();

    auto *central = new QWidget(this);
    m_centralLayout = new QVBoxLayout(central);
    m_centralLayout->setContentsMargins(0, 0, 0, 0);
    // The board comes when a calculation is first opened: the window starts with the welcome.
    m_variantIndex = TBoardPresenter::IndexOf(DivisionVariant::FirstPartWish);
    m_priceIndex = TBoardPresenter::IndexOf(PriceBasis::ByFirstPart);
    lblWelcome = new QLabel(central);
    lblWelcome->setAlignment(Qt::AlignCenter);
    lblWelcome->setTextFormat(Qt::RichText);
    lblWelcome->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(lblWelcome, &QLabel::linkActivated, this, Guarded(this, [this](const QString &link) {
                if (link == QLatin1String("create"))
                    aCreate->trigger();
                else if (link == QLatin1String("open"))
                    aOpen->trigger();
                else if (link == QLatin1String("sample"))
                    openSample();
                else if (link.startsWith(QLatin1String("recent:")))
                    openRecent(QUrl::fromPercentEncoding(link.mid(7).toLatin1()));
            }));
    m_centralLayout->addWidget(lblWelcome, 1);
    setCentralWidget(central);

    sbPanel = new QLabel(this);
    sbPanel->setTextInteractionFlags(Qt::NoTextInteraction);
    sbPanel->setTextFormat(Qt::PlainText); // a file name is never markup
    sbPanel->setToolTip(Text("sFolderHint"));
    statusBar()->addWidget(sbPanel, 1);
    sbReadOnly = new QLabel(Text("sReadOnlyNotice"), this);
    sbReadOnly->setTextFormat(Qt::PlainText);
    sbReadOnly->setToolTip(Text("sReadOnlyHint"));
    sbReadOnly->setVisible(false);
    statusBar()->addPermanentWidget(sbReadOnly);
    statusBar()->installEventFilter(this);
    sbPanel->installEventFilter(this);
    m_built = true;

    // Labelled once, before the menu bar is measured: in the translation's texts (or the
    // built-in ones when the language's file is missing), else in the design captions.
    if (m_translated || Localizer.activeIndex() >= 0) {
        TranslationChanged();
    } else {
        updateWelcome();
        Accelerators::Assign(menuBar());
    }

    setMinimumWidth(700);
    resize(768, 463 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    restoreRemembered();
}

void TMainFrm::closeEvent(QCloseEvent *event)
{
    if (m_boardBuilt)
        RememberWindow({saveGeometry(), rgDesire->itemIndex(), rgPrice->itemIndex()});
    else
        RememberWindow({saveGeometry(), m_variantIndex, m_priceIndex});
    QMainWindow::closeEvent(event);
}

void TMainFrm::buildActions()
{
    const auto action = [this](QAction *&a, const QString &caption, int icon, QKeySequence shortcut,
                               void (TMainFrm::*handler)()) {
        a = new QAction(caption, this);
        if (icon >= 0)
            a->setIcon(ColorIcon(icon));
        if (!shortcut.isEmpty())
            a->setShortcut(shortcut);
        if (handler)
            connect(a, &QAction::triggered, this, Guarded(this, [this, handler] { (this->*handler)(); }));
    };
    action(aCreate, QStringLiteral("Создать расчет"), iconCreate, QKeySequence::New, &TMainFrm::aCreateExecute);
    action(aOpen, QStringLiteral("Открыть расчет"), iconOpen, QKeySequence::Open, &TMainFrm::aOpenExecute);
    action(aSaveAs, QStringLiteral("Сохранить расчет как..."), iconSaveAs, QKeySequence::SaveAs,
           &TMainFrm::aSaveAsExecute);
    action(aClose, QStringLiteral("Закрыть расчет"), iconClose, QKeySequence::Close, &TMainFrm::aCloseExecute);
    action(aOpenCurCalculationDir, QStringLiteral("Открыть папку с текущим расчетом"), -1, {},
           &TMainFrm::aOpenCurCalculationDirExecute);
    action(aExit, QStringLiteral("Выход"), iconExit, QKeySequence::Quit, &TMainFrm::aExitExecute);
    action(aOpenPropertyList, QStringLiteral("Перечень имущества"), iconPropertyList,
           QKeySequence(Qt::CTRL | Qt::Key_L), &TMainFrm::aOpenPropertyListExecute);
    action(aCaseDetails, QStringLiteral("Сведения о деле"), -1, QKeySequence(Qt::CTRL | Qt::Key_D),
           &TMainFrm::aCaseDetailsExecute);
    action(aProposeDivision, QStringLiteral("Предложить раздел..."), -1, {}, &TMainFrm::aProposeDivisionExecute);
    action(aUndo, QStringLiteral("Отменить"), -1, QKeySequence::Undo, &TMainFrm::aUndoExecute);
    action(aRedo, QStringLiteral("Повторить"), -1, {}, &TMainFrm::aRedoExecute);
    // Both of the usual redo keys, whatever the desktop's own choice.
    aRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    aUndo->setEnabled(false);
    aRedo->setEnabled(false);
    action(aFind, QStringLiteral("Найти..."), -1, QKeySequence::Find, nullptr);
    connect(aFind, &QAction::triggered, this, [this] {
        // The search goes on from the row the user is on.
        if (TGridView *grid = activeGrid())
            m_lastFoundGrid = grid;
        findBar->open();
    });
    // Delete acts on a grid's row; in a text field the key keeps its own meaning.
    action(aDeleteItem, QStringLiteral("Удалить"), iconDelete, QKeySequence::Delete, &TMainFrm::deleteCurrentItem);
    aDeleteItem->setShortcutContext(Qt::WidgetShortcut);
    // An item divided between the spouses in shares of ownership, and given back whole.
    action(aDivideInShares, QStringLiteral("Разделить на доли..."), -1, {}, &TMainFrm::divideCurrentItem);
    action(aWholeAgain, QStringLiteral("Вернуть единым целым"), -1, {}, &TMainFrm::wholeCurrentItem);
    action(aCreateClaim, QStringLiteral("Создать иск на основе расчета"), iconClaim, {}, &TMainFrm::aCreateClaimExecute);
    action(aExportDivision, QStringLiteral("Экспорт текущего варианта раздела в MS Word"), iconExport, {},
           &TMainFrm::aExportDivisionExecute);
    action(aDivisionReport, QStringLiteral("Отчёт о разделе..."), -1, QKeySequence::Print,
           &TMainFrm::aDivisionReportExecute);
    action(aSettings, QStringLiteral("Настройки"), iconSettings, QKeySequence::Preferences,
           &TMainFrm::aSettingsExecute);
    action(aAboutProgram, QStringLiteral("О программе"), iconAbout, {}, &TMainFrm::aAboutProgramExecute);
    // Shortcuts of the board; their texts follow the parties' names.
    const auto move = [this](QAction *&a, int icon, QKeySequence key, Grid target) {
        a = new QAction(this);
        a->setIcon(ColorIcon(icon));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, Guarded(this, [this, target] { moveCurrentItem(target); }));
        addAction(a);
    };
    move(aMoveToFirstPart, iconFirstPart, QKeySequence(Qt::CTRL | Qt::Key_1), Grid::First);
    move(aMoveToSecondPart, iconSecondPart, QKeySequence(Qt::CTRL | Qt::Key_2), Grid::Second);
    move(aMoveToUnallocated, iconUnallocated, QKeySequence(Qt::CTRL | Qt::Key_0), Grid::Centre);
    aMoveToFirstPart->setText(QStringLiteral("супругу"));
    aMoveToSecondPart->setText(QStringLiteral("супруге"));
    aMoveToUnallocated->setText(QStringLiteral("Нераспределенное имущество"));
    aExit->setMenuRole(QAction::QuitRole);
    aSettings->setMenuRole(QAction::PreferencesRole);
    aAboutProgram->setMenuRole(QAction::AboutRole);
}

void TMainFrm::buildMenu()
{
    miFile = menuBar()->addMenu(QStringLiteral("Файл"));
    miFile->addActions({aCreate, aOpen});
    miRecent = miFile->addMenu(QStringLiteral("Последние расчеты"));
    connect(miRecent, &QMenu::aboutToShow, this, Guarded(this, [this] { fillRecentMenu(); }));
    miFile->addActions({aSaveAs, aClose, aOpenCurCalculationDir});
    miFile->addSeparator();
    miFile->addAction(aExit);
    miEdit = menuBar()->addMenu(QStringLiteral("Правка"));
    miEdit->addActions({aUndo, aRedo});
    miEdit->addSeparator();
    miEdit->addAction(aFind);
    miProperty = menuBar()->addMenu(QStringLiteral("Имущество"));
    miProperty->addActions({aOpenPropertyList, aCaseDetails});
    miProperty->addSeparator();
    miProperty->addAction(aProposeDivision);
    miDocuments = menuBar()->addMenu(QStringLiteral("Документы"));
    miDocuments->addActions({aCreateClaim, aExportDivision, aDivisionReport});
    miService = menuBar()->addMenu(QStringLiteral("Сервис"));
    miService->addAction(aSettings);
    miHelp = menuBar()->addMenu(QStringLiteral("?"));
    miHelp->addAction(aAboutProgram);
}

void TMainFrm::setDataModule(TconDm *dm)
{
    conDm = dm;
    if (m_boardBuilt)
        for (TGridView *grid : {tvFirstProperty, tvProperty, tvSecondProperty})
            grid->setModel(nullptr);
    delete m_presenter;
    delete m_board;
    m_board = new TBoard(*dm, this);
    m_presenter = new TBoardPresenter(*dm, *m_board, this);
    // Told once the view has finished with the drop.
    connect(m_presenter, &TBoardPresenter::dropFailed, this,
            [this](const QString &message) { prompts().error(this, message); }, Qt::QueuedConnection);
    // Rows a grid asked for as it scrolled could not be read.
    connect(m_board, &TBoard::readFailed, this,
            [this](const QString &message) { prompts().error(this, message); }, Qt::QueuedConnection);
    connect(m_board, &TBoard::changed, this, Guarded(this, [this] { RecalculateTotals(); }));
    delete m_history;
    m_history = new TUndoHistory(*dm, this);
    connect(&m_history->stack(), &QUndoStack::indexChanged, this, &TMainFrm::updateUndoActions);
    connect(&m_history->stack(), &QUndoStack::cleanChanged, this, &TMainFrm::updateUndoActions);
    // A step taken back or made again is shown at once, with its totals; a refusal is told.
    // Qt's stack does not announce a step it drops on the way forward: the menu is brought up
    // to date here too.
    connect(m_history, &TUndoHistory::replayed, this, Guarded(this, [this] {
                updateUndoActions();
                m_board->Refresh();
            }));
    connect(m_history, &TUndoHistory::refused, this,
            [this](const QString &message) { prompts().message(this, message); });
    connect(dm->divisionQ(), &TDivisionQuery::changed, this, &TMainFrm::updatePartNames);
    if (m_boardBuilt)
        bindGrids();
    if (Localizer.activeIndex() < 0)
        return;
    // A translated window says what the data module holds in its language. Before the board is
    // built, the window's other texts do not depend on it and are already labelled.
    if (m_boardBuilt) {
        TranslationChanged();
    } else {
        updateCaption();
        updatePartNames();
        updateUndoActions();
    }
}

void TMainFrm::updateUndoActions()
{
    // The menu's letters are picked again only when the entries say something new.
    Accelerators::MenuCaptions captions;
    if (refreshUndoActions(captions))
        Accelerators::Assign(miEdit, captions);
}

bool TMainFrm::refreshUndoActions(Accelerators::MenuCaptions &captions)
{
    const bool changes = editable() && m_history;
    aUndo->setEnabled(changes && m_history->canUndo());
    aRedo->setEnabled(changes && m_history->canRedo());
    const QString undo = m_history ? m_history->undoText() : Text("sMiUndoNone");
    const QString redo = m_history ? m_history->redoText() : Text("sMiRedoNone");
    if (undo == m_undoCaption && redo == m_redoCaption)
        return false;
    m_undoCaption = undo;
    m_redoCaption = redo;
    captions.set(aUndo, undo);
    captions.set(aRedo, redo);
    return true;
}

// Three cases: the program name when nothing is open, a title of its own for a read-only file, and
// an empty title otherwise, which makes Qt build one from the file path. It reads m_curFilePath
// and the connection, so both must be up to date before the call.
void TMainFrm::updateCaption()
{
    // With a file path and no title of its own, the window shows "case.dop — Dolmira".
    const bool open = conDm && conDm->connected() && !m_curFilePath.isEmpty();
    if (!open)
        setWindowTitle(GetInterfaceText(QStringLiteral("sAppName")));
    else if (conDm->readOnly())
        setWindowTitle(QFileInfo(m_curFilePath).fileName() + Text("sReadOnlyMark"));
    else
        setWindowTitle(QString());
    setWindowFilePath(QString()); // so that setting the path below always renames the window
    setWindowFilePath(open ? m_curFilePath : QString());
}

bool TMainFrm::editable() const { return m_presenter && m_presenter->Editable(); }

QString TMainFrm::dialogFolder() const
{
    const QString last = LastCalculationFolder();
    return last.isEmpty() ? QDir::homePath() : last;
}

QString TMainFrm::statusText() const { return sbPanel->text(); }

void TMainFrm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // After the window is on screen, so that messages appear over it.
    QTimer::singleShot(0, this, Guarded(this, [this] { FormShow(); }));
    // Writer's office starts while the user looks at the window, not when the first document
    // asks for it; a moment later, so that it never holds up the window's first paint.
    QTimer::singleShot(250, this, [] {
        if (Settings.OfficeSuite == SuiteWriter)
            UnoServer::StartOfficeAhead();
    });
}

void TMainFrm::FormShow()
{
    if (!m_startupError.isEmpty())
        prompts().error(this, std::exchange(m_startupError, QString()));
    offerFirstSettings();
    const QString path = m_arguments.value(0);
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        OpenCalculation(QFileInfo(path).absoluteFilePath());
        return;
    }
    if ((conDm && conDm->connected()) || m_boardBuilt) {
        EnableCalculationCommands(conDm && conDm->connected());
    } else {
        // Without a calculation the window is as it was built: the welcome, and no command
        // that needs a calculation. The Edit menu names what the history holds.
        updateUndoActions();
    }
    // A file opened from the file manager that has been moved or deleted since.
    if (!path.isEmpty())
        prompts().error(this, NoCalculationFileMessage(QFileInfo(path).absoluteFilePath()));
}

void TMainFrm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

bool TMainFrm::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on the status bar opens the folder of the current file. Guarded returns a
    // callable, which is invoked on the spot, and returning true ends the handling of the event
    // here.
    if ((watched == statusBar() || watched == sbPanel) && event->type() == QEvent::MouseButtonDblClick) {
        Guarded(this, [this] { aOpenCurCalculationDirExecute(); })();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainFrm::EnableCalculationCommands(bool enabled)
{
    updateCaption();
    if (enabled)
        ensureBoard();
    if (m_boardBuilt)
        pnlMain->setVisible(enabled);
    lblWelcome->setVisible(!enabled);
    if (!enabled)
        updateWelcome();
    // The history belongs to the calculation: it starts anew with each one opened and ends with it.
    if (m_history)
        m_history->clear();
    updateUndoActions();
    // A read-only calculation is shown and its documents made, but nothing offers a change
    // that could only fail; the status bar says why.
    enableCalculationActions(enabled, enabled && editable());
    if (!enabled && m_boardBuilt)
        findBar->hide();
    // The grids' models refuse drags and drops while nothing can change.
    sbReadOnly->setVisible(enabled && m_presenter && m_presenter->ReadOnly());
}

void TMainFrm::enableCalculationActions(bool enabled, bool changes)
{
    for (QAction *a : {aSaveAs, aCreateClaim, aExportDivision, aDivisionReport, aOpenPropertyList, aCaseDetails,
                       aProposeDivision, aClose, aOpenCurCalculationDir})
        a->setEnabled(enabled);
    for (QAction *a : {aMoveToFirstPart, aMoveToSecondPart, aMoveToUnallocated, aDeleteItem, aDivideInShares, aWholeAgain})
        a->setEnabled(changes);
    aFind->setEnabled(enabled);
}

void TMainFrm::CreateCalculation(const QString &path)
{
    conDm->CreateDatabase(path);
    OpenCalculation(path);
}

void TMainFrm::OpenCalculation(const QString &path)
{
    BusyCursor busy;
    ensureBoard();
    bool compatible = false;
    try {
        // The board shows the file with the variant and price basis the selectors show.
        compatible = m_board->Open(path, TBoard::Access::Edit);
        if (compatible)
            m_presenter->Select(rgDesire->itemIndex(), rgPrice->itemIndex());
    } catch (...) {
        // A file that cannot be read leaves no calculation open.
        m_board->Close();
        sbPanel->clear();
        EnableCalculationCommands(false);
        throw;
    }
    if (!compatible) {
        sbPanel->clear();
        EnableCalculationCommands(conDm->connected());
        prompts().message(this, Text("sMsgIncompatibleFile"));
        return;
    }
    // The path is taken only once the board has read the file: a file that fails on the way
    // leaves the last accepted path, as a rejected one does.
    m_curFilePath = path;
    sbPanel->setText(QDir::toNativeSeparators(path));
    RememberCalculationFolder(QFileInfo(path).absolutePath());
    RememberRecentCalculation(QFileInfo(path).absoluteFilePath());
    EnableCalculationCommands(conDm->connected());
}

void TMainFrm::aCreateExecute()
{
    const QString path = prompts().saveFileName(this, Text("sCaptionCreateCalc"), Text("sCalcFilter"),
                                                QLatin1String(CalculationSuffix),
                                                dialogFolder());
    if (path.isEmpty())
        return;
    // An existing file is refused outright, so creating a calculation does not overwrite one.
    if (QFileInfo::exists(path))
        throw DolmiraError(Text("sMsgFileExists"));
    CreateCalculation(path);
}

void TMainFrm::aOpenExecute()
{
    const QString path = prompts().openFileName(this, Text("sOpenFilter"), dialogFolder());
    if (path.isEmpty())
        return;
    if (!QFileInfo(path).isFile())
        throw DolmiraError(Text("sMsgFileDoesNotExist"));
    OpenCalculation(path);
}

// Copies the open calculation and then opens the copy, so later changes go to the new file and the
// old one stays as it was. As with any opening, the undo history starts empty.
void TMainFrm::aSaveAsExecute()
{
    const QString path = prompts().saveFileName(this, Text("sCaptionSaveCalcAs"), Text("sCalcFilter"),
                                                QLatin1String(CalculationSuffix),
                                                dialogFolder());
    if (path.isEmpty())
        return;

    // Copying and reopening both use the absolute path taken from here, so they refer to the same
    // file.
    const QFileInfo target(path);
    try {
        conDm->CopyTo(target.absoluteFilePath());
    } catch (const DolmiraError &) {
        // The open calculation stays open and unchanged; a file that was at the target is
        // replaced only by a complete copy.
        prompts().message(this, Text("sMsgSaveFailed"));
        return;
    }
    OpenCalculation(target.absoluteFilePath());
}

// The path is cleared before the commands are switched, because updateCaption reads it there.
void TMainFrm::aCloseExecute()
{
    m_board->Close();
    m_curFilePath.clear();
    sbPanel->clear();
    EnableCalculationCommands(false);
}

void TMainFrm::aOpenCurCalculationDirExecute()
{
    // The menu entry is disabled without a calculation, but the double click on the status bar
    // still arrives, so the path is tested here.
    if (m_curFilePath.isEmpty())
        return;
    OpenFolder(this, QFileInfo(m_curFilePath).absolutePath());
}

// Goes through close(), and therefore through closeEvent, so the window and the selectors are
// remembered on this way out too.
void TMainFrm::aExitExecute() { close(); }

void TMainFrm::aOpenPropertyListExecute()
{
    if (!conDm)
        return;
    dialogFactory().PropertyList(*conDm, this)->exec();
    // Items may have changed whichever button closed the dialog.
    m_board->Refresh();
}

void TMainFrm::aProposeDivisionExecute()
{
    if (!conDm || !m_board->isOpen())
        return;
    int result;
    do {
        DivisionProposal proposal;
        {
            BusyCursor busy;
            proposal = ProposeFor(*m_board);
        }
        const auto &row = m_board->Parties();
        const QString husband = row && !row->FirstPart.trimmed().isEmpty() ? ShortText(row->FirstPart, 60) : Text("sPartyHusband");
        const QString wife = row && !row->SecondPart.trimmed().isEmpty() ? ShortText(row->SecondPart, 60) : Text("sPartyWife");
        result = dialogFactory().ProposalPreview(*conDm, proposal, husband, wife, this)->exec();
        // Applied, or refused because another program changed the items: the board shows the
        // file as it is now.
        m_board->Refresh();
    } while (result == TProposalFrm::ProposeAgain);
}

// The board is not refreshed here: the history answers with replayed or refused, and the handlers
// connected in setDataModule update the view or show the message.
void TMainFrm::aUndoExecute()
{
    if (editable() && m_history)
        m_history->undo();
}

void TMainFrm::aRedoExecute()
{
    if (editable() && m_history)
        m_history->redo();
}

void TMainFrm::aCaseDetailsExecute()
{
    if (!conDm || !conDm->connected())
        return;
    dialogFactory().CaseDetails(*conDm, *m_board, this)->exec();
    // The shares may have changed: the totals and the payment follow them.
    m_board->Refresh();
}

void TMainFrm::aCreateClaimExecute()
{
    if (!conDm || !conDm->connected())
        return;
    if (Settings.OfficeSuite == SuiteWord)
        CreateClaimInWord();
    else if (Settings.OfficeSuite == SuiteWriter)
        CreateClaimInWriter();
}

void TMainFrm::aExportDivisionExecute()
{
    if (!conDm || !conDm->connected())
        return;
    if (Settings.OfficeSuite == SuiteWord)
        ExportDivisionToWord();
    else if (Settings.OfficeSuite == SuiteWriter)
        ExportDivisionToWriter();
}

// Does not depend on the office suite: the report is assembled from the board, the court named in
// the case details and the currency, then shown in a preview. The inner block ends the busy cursor
// before the dialog opens.
void TMainFrm::aDivisionReportExecute()
{
    if (!conDm || !m_board->isOpen())
        return;
    DivisionReport report;
    {
        BusyCursor busy;
        report = DivisionReportOf(*m_board, conDm->readCaseDetails().value(CaseDetail::Court), Settings.Currency);
    }
    dialogFactory().ReportPreview(report, this)->exec();
}

// The leading :: names the free function; without it the name would mean this method itself.
void TMainFrm::CreateClaimInWord() { createClaim(::CreateClaimInWord); }

void TMainFrm::CreateClaimInWriter() { createClaim(::CreateClaimInWriter); }

void TMainFrm::createClaim(ClaimMaker make)
{
    ClaimCase claim;
    {
        BusyCursor busy;
        claim = ClaimCaseOf(*m_board, conDm->readCaseDetails(), Settings.Currency);
    }
    if (const QStringList warnings = ClaimWarnings(claim); !warnings.isEmpty()) {
        QString question = GetInterfaceText(QStringLiteral("sClaimWarnings")) + QStringLiteral("\n");
        for (const QString &warning : warnings)
            question += QStringLiteral("\n• ") + warning;
        if (!prompts().confirm(this, question + QStringLiteral("\n\n") + GetInterfaceText(QStringLiteral("sClaimGoOn"))))
            return;
    }
    BusyWork busy(this, aCreateClaim->iconText());
    // Writer starts an office first: the dialog shows from the start.
    if (make == static_cast<ClaimMaker>(&::CreateClaimInWriter))
        busy.showNow();
    make(claim, {{}, DocumentName(DocumentKind::Claim, m_board->Parties())}, busy.report());
}

void TMainFrm::ExportDivisionToWord()
{
    BusyWork busy(this, aExportDivision->iconText());
    ::ExportDivisionToWord(DivisionSectionsOf(*m_board), {{}, DocumentName(DocumentKind::Division, m_board->Parties())},
                           busy.report());
}

void TMainFrm::ExportDivisionToWriter()
{
    BusyWork busy(this, aExportDivision->iconText());
    busy.showNow();
    ::ExportDivisionToWriter(DivisionSectionsOf(*m_board), {{}, DocumentName(DocumentKind::Division, m_board->Parties())},
                             busy.report());
}

void TMainFrm::aSettingsExecute()
{
    if (dialogFactory().SettingsDialog(this)->exec() == QDialog::Accepted)
        saveAndApplySettings();
}

void TMainFrm::saveAndApplySettings()
{
    SaveIniSettings();
    try {
        ApplyIniSettings();
    } catch (const DolmiraError &) {
        RecalculateTotals(); // the new currency holds even when the language cannot change
        throw;
    }
    RecalculateTotals();
}

void TMainFrm::aAboutProgramExecute()
{
    dialogFactory().AboutDialog(this)->exec();
}

void TMainFrm::ApplyIniSettings()
{
    try {
        ApplyLanguageSetting(Localizer);
    } catch (const LanguageFileMissing &e) {
        // Nothing is shown for a missing language file: the window speaks the built-in texts
        // (in place of its design captions, too), Qt's own texts with it, and whoever started
        // the program reads why on standard error.
        ApplyQtTranslation(QString());
        TranslationChanged();
        QTextStream(stderr) << "dolmira: " << e.message() << Qt::endl;
        return;
    }
    ApplyQtTranslation(Settings.Language);
}

void TMainFrm::TranslationChanged()
{
    m_translated = true;
    // A language applied while the window is being built labels it once it is built.
    if (!m_built)
        return;
    const auto text = [](const char *name) { return GetInterfaceText(QLatin1String(name)); };
    QApplication::setApplicationDisplayName(text("sAppName"));
    updateCaption();
    if (m_boardBuilt) {
        lblUnallocated->setText(text("sLblUnallocated"));
        // The own property list's heading and captions in the new language.
        if (auto *own = qobject_cast<TOwnPropertyModel *>(tvOwnProperty->model()))
            own->refresh();
    }
    setColumnCaptions(true);
    // The menus' captions are given in one go, each set once with its mnemonic.
    Accelerators::MenuCaptions captions;
    captions.set(miFile, text("sMiFile"));
    captions.set(miProperty, text("sMiProperty"));
    captions.set(miEdit, Text("sMiEdit"));
    captions.set(aProposeDivision, Text("sMiProposeDivision"));
    captions.set(aDivisionReport, Text("sMiDivisionReport"));
    captions.set(aFind, Text("sMiFind"));
    captions.set(aDeleteItem, Text("sMiDeleteItem"));
    captions.set(aDivideInShares, Text("sMiDivideInShares"));
    captions.set(aWholeAgain, Text("sMiWholeAgain"));
    refreshUndoActions(captions);
    captions.set(aOpenPropertyList, text("sMiPropertyList"));
    captions.set(aCaseDetails, text("sMiCaseDetails"));
    captions.set(miService, text("sMiService"));
    captions.set(miDocuments, text("sMiDocuments"));
    captions.set(aCreateClaim, text("sMiCreateClaim"));
    captions.set(aSettings, text("sMiSettings"));
    captions.set(aAboutProgram, text("sMiAbout"));
    captions.set(aCreate, text("sMiCreateCalc"));
    captions.set(aOpen, text("sMiOpenCalc"));
    captions.set(aSaveAs, text("sMiSaveCalcAs"));
    captions.set(aExportDivision, text("sMiExportCalc"));
    captions.set(aClose, text("sMiClose"));
    captions.set(aExit, text("sMiExit"));
    if (m_boardBuilt)
        applySelectorTexts(true);
    captions.set(aMoveToUnallocated, text("sLblUnallocated"));
    captions.set(aOpenCurCalculationDir, text("sMiOpenCalcFolder"));
    captions.set(miRecent, text("sMiRecent"));
    updateWelcome();
    sbPanel->setToolTip(text("sFolderHint"));
    sbReadOnly->setText(text("sReadOnlyNotice"));
    sbReadOnly->setToolTip(text("sReadOnlyHint"));
    updatePartNames();
    Accelerators::Assign(menuBar(), captions);
    if (m_boardBuilt)
        findBar->ApplyInterfaceTexts();
}
