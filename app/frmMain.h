#pragma once

#include "config/uLocalization.h"
#include "data/uProperty.h"
#include "documents/uClaim.h"
#include "documents/uDivisionExport.h"

#include <QMainWindow>
#include <QStringList>

class QAction;
namespace Accelerators {
class MenuCaptions;
}
class QGroupBox;
class QLabel;
class QMenu;
class QTableView;
class QToolButton;
class TBoard;
class TBoardPresenter;
class TFindBar;
class TconDm;
class TGridView;
class TOwnPropertyModel;
class TPropertyQuery;
class TRadioGroup;
class TUndoHistory;
class TMainFrm;
class QVBoxLayout;

// A widget of the board. The board is built when a calculation is first opened, not with the
// window: the program starts without it. Reaching one of its widgets builds it first, so that
// a widget named here is always there for whoever uses it.
template <class T>
class TBoardPart {
public:
    explicit TBoardPart(TMainFrm *owner) : m_owner(owner) {}
    TBoardPart(const TBoardPart &other) : m_owner(other.m_owner), m_widget(other.get()) {}
    TBoardPart &operator=(const TBoardPart &) = delete;
    // Only the board's construction sets the widget.
    TBoardPart &operator=(T *widget)
    {
        m_widget = widget;
        return *this;
    }
    T *get() const;
    T *operator->() const { return get(); }
    T &operator*() const { return *get(); }
    operator T *() const { return get(); }

private:
    TMainFrm *m_owner;
    T *m_widget = nullptr;
};

// The main window: the menu, the status bar with the path of the open calculation, and the
// board that shows the division of the open calculation.
class TMainFrm : public QMainWindow, public TranslationListener {
    Q_OBJECT
public:
    // `arguments` are the command-line arguments without the program name; the first one,
    // when it names an existing file, is opened when the window is first shown.
    explicit TMainFrm(QStringList arguments = {}, QWidget *parent = nullptr);
    ~TMainFrm() override;

    // Binds the board to the data module, which is created after the window.
    void setDataModule(TconDm *dm);
    TconDm *dataModule() const { return conDm; }
    // The board the window shows; null until the data module is bound.
    TBoard *board() const { return m_board; }
    // What the window decides about the board; null until the data module is bound.
    TBoardPresenter *presenter() const { return m_presenter; }
    // The changes to the open calculation that can be taken back; null until the data module is bound.
    TUndoHistory *history() const { return m_history; }

    const QString &curFilePath() const { return m_curFilePath; }
    QString statusText() const;

    void CreateCalculation(const QString &path);
    void OpenCalculation(const QString &path);
    void EnableCalculationCommands(bool enabled);

    void aCreateExecute();
    void aOpenExecute();
    void aSaveAsExecute();
    void aCloseExecute();
    void aOpenCurCalculationDirExecute();
    void aExitExecute();
    void aOpenPropertyListExecute();
    void aCaseDetailsExecute();
    // Proposes the division with the smallest payment for the variant and price basis shown,
    // and shows it for the user to apply.
    void aProposeDivisionExecute();
    // Takes the last change back, or makes the last change taken back again.
    void aUndoExecute();
    void aRedoExecute();
    void aSettingsExecute();
    // On the very first start, the settings dialog on the desktop's language and currency.
    void offerFirstSettings();
    void aAboutProgramExecute();
    // The documents, through the office suite of the settings (Word, Writer; any other: nothing).
    void aCreateClaimExecute();
    void aExportDivisionExecute();
    // The division report of what the board shows, in a print preview; no office suite needed.
    void aDivisionReportExecute();
    void CreateClaimInWord();
    void CreateClaimInWriter();
    void ExportDivisionToWord();
    void ExportDivisionToWriter();

    // Shows the board for the selected variant and price basis; the totals follow.
    void filterClick();
    void RecalculateTotals();

    // Loads the language file of the chosen language and activates its section; without the
    // file, shows the built-in texts and says so in one line on standard error.
    void ApplyIniSettings();
    void TranslationChanged() override;

    // Moves an item shown in grid `source` to grid `target`, as a drop does.
    void dropItem(Grid target, Grid source, ItemKey item);
    // Moves the current row of the grid that has the focus (or whose context menu is open) to
    // `target`, by the same path as a drop.
    void moveCurrentItem(Grid target);
    // Deletes the current row of the grid that has the focus (or whose context menu is open),
    // after asking, as the property list does.
    void deleteCurrentItem();
    // Divides the current row's item in shares of ownership, the husband's share asked for,
    // or gives it back whole.
    void divideCurrentItem();
    void wholeCurrentItem();
    // Selects the next item whose description holds `text`, across the three grids.
    void findItem(const QString &text, bool next);
    // Opens the property editor for the current row of `grid`.
    void tvPropertyCellDblClick(TGridView *grid);

    // Controls, by their names, for the totals, the headings and tests.
    QAction *aCreate, *aOpen, *aSaveAs, *aClose, *aOpenCurCalculationDir, *aExit;
    QAction *aOpenPropertyList, *aCaseDetails, *aProposeDivision, *aCreateClaim, *aExportDivision, *aDivisionReport,
        *aSettings, *aAboutProgram;
    QAction *aUndo, *aRedo;
    QAction *aFind, *aDeleteItem;
    QAction *aDivideInShares, *aWholeAgain;
    TBoardPart<TFindBar> findBar{this};
    // Moving the current row without the mouse: to the husband, to the wife, back to unallocated.
    QAction *aMoveToFirstPart, *aMoveToSecondPart, *aMoveToUnallocated;
    QMenu *miFile, *miEdit, *miProperty, *miDocuments, *miService, *miHelp;
    // The board, built when first needed.
    TBoardPart<QWidget> pnlMain{this}, topPnl{this}, leftPnl{this}, centerPnl{this}, rightPnl{this}, bottomPnl{this};
    TBoardPart<TRadioGroup> rgDesire{this}, rgPrice{this};
    TBoardPart<TGridView> tvFirstProperty{this}, tvProperty{this}, tvSecondProperty{this};
    TBoardPart<QLabel> txtFirstPart{this}, lblUnallocated{this}, txtSecondPart{this};
    TBoardPart<QGroupBox> gbLeft{this}, gbCenter{this}, gbRight{this};
    TBoardPart<QLabel> lblCountFirstPart{this}, lblPriceFirstPart{this}, lblSurchargeFirstPart{this};
    TBoardPart<QLabel> lblShareFirstPart{this}, lblShareSecondPart{this}; // each spouse's share and its worth
    TBoardPart<QLabel> lblCountAll{this}, lblPriceAll{this};
    TBoardPart<QLabel> lblCountSecondPart{this}, lblPriceSecondPart{this}, lblSurchargeSecondPart{this};
    // Each spouse's own property, under the board and apart from the division: a heading that
    // opens and closes the list, shown only while there is any.
    TBoardPart<QWidget> ownPnl{this};
    TBoardPart<QToolButton> btnOwnProperty{this};
    TBoardPart<QTableView> tvOwnProperty{this};
    QLabel *sbPanel;
    QLabel *sbReadOnly; // why nothing can be changed, while the open calculation is read-only
    QMenu *miRecent;    // the calculations opened last
    QLabel *lblWelcome; // the first steps, in place of the board while no calculation is open
    TLocalizer Localizer;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildActions();
    void buildMenu();
    template <class T>
    friend class TBoardPart;
    // Builds the board once, in the state the window is in: the selectors, texts and grids as
    // they would have been had the board been there from the start.
    void ensureBoard();
    QWidget *buildBoard();
    QWidget *buildColumn(TBoardPart<TGridView> &grid, TBoardPart<QLabel> &heading, int icon, const QString &caption);
    // The grids show the presenter's sections, the own property list its own property.
    void bindGrids();
    // Shows the own property list's heading and rows as its model has them now.
    void showOwnProperty();
    void FormShow();
    // The commands that need an open calculation, and those that change it.
    void enableCalculationActions(bool enabled, bool changes);
    void FormResize();
    void updatePartNames();
    // The Edit menu's entries name the step they would take back or make again.
    void updateUndoActions();
    // Enables undo and redo and, where their entries say something new, notes their captions;
    // whether they did.
    bool refreshUndoActions(Accelerators::MenuCaptions &captions);
    // The remembered size, position, variant and price basis.
    void restoreRemembered();
    // The recent calculations that are still there; the others leave the list, named in a note.
    void fillRecentMenu();
    void openRecent(const QString &path);
    // Opens a new copy of the sample calculation, made in the documents folder.
    void openSample();
    void updateWelcome();
    // "case.dop — Dolmira" while a calculation is open ("case.dop [только чтение] — Dolmira"
    // when it cannot be written), "Dolmira" otherwise.
    void updateCaption();
    // Whether the open calculation may be changed: open, and not read-only.
    bool editable() const;
    void showRowMenu(TGridView *grid, const QPoint &at);
    TGridView *gridOf(Grid grid) const;
    Grid sectionOf(const TGridView *grid) const;
    // The grid whose context menu is open, or else the one that has the focus.
    TGridView *activeGrid() const;
    // The folder file dialogs start in: the last calculation's, or the home folder.
    QString dialogFolder() const;
    void setColumnCaptions(bool translated);
    void applySelectorTexts(bool translated);
    // What OK in the settings dialog does: store the settings, apply the language, recompute.
    void saveAndApplySettings();
    // Makes the claim with what the board shows: parties by the variant, items by the price basis.
    using ClaimMaker = void (*)(const ClaimCase &, const DocumentTarget &, const DocumentProgress &);
    void createClaim(ClaimMaker make);

    TconDm *conDm = nullptr;
    TBoard *m_board = nullptr;
    TBoardPresenter *m_presenter = nullptr;
    TUndoHistory *m_history = nullptr;
    QString m_curFilePath;
    QStringList m_arguments;
    bool m_shown = false;
    QString m_startupError; // a language file that failed while the window was created
    TGridView *m_menuGrid = nullptr; // the grid whose row menu is open
    TGridView *m_lastFoundGrid = nullptr; // where the find bar selected a row last
    bool m_boardBuilt = false;
    bool m_translated = false; // a translation (or the built-in texts) replaced the design captions
    bool m_built = false;      // the menus and the status bar are there to be labelled
    QVBoxLayout *m_centralLayout = nullptr;
    QString m_undoCaption, m_redoCaption; // what the Edit menu's undo and redo entries say
    // The selectors' choice while the board is not yet built.
    int m_variantIndex = 0, m_priceIndex = 0;
};

template <class T>
T *TBoardPart<T>::get() const
{
    m_owner->ensureBoard();
    return m_widget;
}
