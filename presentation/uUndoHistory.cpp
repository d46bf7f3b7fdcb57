/*
 * Records the steps written to the calculation and replays them backwards or forwards. Steps
 * arrive through the data module's stepWritten signal, and each becomes a command on the stack.
 * undo() and redo() pick the step next to the stack's index and hand it to replay(), where the
 * data module acts first and the index moves afterwards. The signals replayed and refused carry
 * the outcome to whoever listens.
 */
#include "presentation/uUndoHistory.h"

#include "config/uLocalization.h"
#include "data/dmCon.h"
#include "presentation/uBoardTexts.h"

#include <QUndoCommand>

namespace {

// A step on the stack. The history does the writing itself, before it moves the stack, so
// that a step that fails leaves the stack where it was; the command only keeps the step.
class StepCommand : public QUndoCommand {
public:
    explicit StepCommand(DataStep step) : m_step(std::move(step)) { setText(StepText(m_step)); }
    const DataStep &step() const { return m_step; }
    void undo() override {}
    // QUndoStack::push calls this at once, when the step has been written already, so doing any
    // work here would apply it twice.
    void redo() override {}

private:
    DataStep m_step;
};

} // namespace

QString StepText(const DataStep &step)
{
    const QString subject = ShortText(step.subject, 40);
    switch (step.kind) {
    case StepKind::Move: return Text("sStepMove").arg(subject);
    case StepKind::Add: return Text("sStepAdd").arg(subject);
    case StepKind::Edit: return Text("sStepEdit").arg(subject);
    case StepKind::Delete: return Text("sStepDelete").arg(subject);
    case StepKind::Parties: return Text("sStepParties");
    case StepKind::CaseDetails: return Text("sStepCaseDetails");
    case StepKind::Proposal: return Text("sStepProposal");
    case StepKind::Import: return Text("sStepImport");
    case StepKind::Split: return Text("sStepSplit").arg(subject);
    case StepKind::Whole: return Text("sStepWhole").arg(subject);
    }
    return {};
}

TUndoHistory::TUndoHistory(TconDm &dm, QObject *parent) : QObject(parent), m_dm(dm)
{
    connect(&m_dm, &TconDm::stepWritten, this, &TUndoHistory::record);
}

// The stack owns the command from here on. Pushing also deletes the steps that were taken back and
// not made again.
void TUndoHistory::record(const DataStep &step) { m_stack.push(new StepCommand(step)); }

const DataStep *TUndoHistory::stepAt(int index) const
{
    // The cast relies on record() being what fills the stack. An index out of range gives null,
    // which is passed on.
    const auto *command = static_cast<const StepCommand *>(m_stack.command(index));
    return command ? &command->step() : nullptr;
}

QString TUndoHistory::undoText() const
{
    // The stack's index counts the steps in effect. With three steps and one taken back it is 2,
    // so the step to undo is at 1 and the one to redo at 2.
    const DataStep *step = canUndo() ? stepAt(m_stack.index() - 1) : nullptr;
    return step ? Text("sMiUndo").arg(StepText(*step)) : Text("sMiUndoNone");
}

QString TUndoHistory::redoText() const
{
    const DataStep *step = canRedo() ? stepAt(m_stack.index()) : nullptr;
    return step ? Text("sMiRedo").arg(StepText(*step)) : Text("sMiRedoNone");
}

void TUndoHistory::undo()
{
    if (canUndo())
        replay(m_stack.index() - 1, StepDirection::Back);
}

void TUndoHistory::redo()
{
    if (canRedo())
        replay(m_stack.index(), StepDirection::Forward);
}

void TUndoHistory::replay(int index, StepDirection direction)
{
    // Moves the stack by one, so `index` must be the very step that this move passes.
    const auto move = [&] { direction == StepDirection::Back ? m_stack.undo() : m_stack.redo(); };
    try {
        m_dm.replayStep(*stepAt(index), direction);
    } catch (const StepConflict &e) {
        // Nothing was written. The stack drops a command marked obsolete as it passes it.
        const_cast<QUndoCommand *>(m_stack.command(index))->setObsolete(true);
        // Passing the obsolete command deletes it, so the next undo or redo meets another step.
        move();
        emit replayed();
        emit refused(e.message());
        return;
    } catch (const DolmiraError &e) {
        // The stack has not moved, so the same step can be tried again later.
        emit refused(e.message());
        return;
    }
    move();
    emit replayed();
}
