#pragma once

#include "data/uHistory.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

class TconDm;

// What a step is called in the Edit menu: "move of «Дача»", "change of the parties".
QString StepText(const DataStep &step);

// The history of the changes to the open calculation, on Qt's undo stack: every step the data
// module writes is recorded, and taking one back or making it again writes the file at once,
// in one transaction. A step that the file no longer matches is reported and dropped; a step
// that fails otherwise (the file busy) is reported and kept. The window clears the history
// when the calculation closes.
class TUndoHistory : public QObject {
    Q_OBJECT
public:
    explicit TUndoHistory(TconDm &dm, QObject *parent = nullptr);
    // Ends quietly: the stack's last signals would reach a window already half gone.
    ~TUndoHistory() override { m_stack.blockSignals(true); }

    QUndoStack &stack() { return m_stack; }
    bool canUndo() const { return m_stack.canUndo(); }
    bool canRedo() const { return m_stack.canRedo(); }
    // The Edit menu's entries: "Undo move of «Дача»", or "Undo" when there is nothing to undo.
    QString undoText() const;
    QString redoText() const;

    void undo();
    void redo();
    void clear() { m_stack.clear(); }

signals:
    // A step was taken back or made again, or dropped: the board reads the file anew.
    void replayed();
    // A step could not be replayed; the message says why.
    void refused(const QString &message);

private:
    void record(const DataStep &step);
    const DataStep *stepAt(int index) const;
    void replay(int index, StepDirection direction);

    TconDm &m_dm;
    QUndoStack m_stack;
};
