#pragma once

#include "dialogs/frmAbout.h"
#include "dialogs/frmCaseDetails.h"
#include "dialogs/frmCsvImport.h"
#include "dialogs/frmProperty.h"
#include "dialogs/frmPropertyList.h"
#include "dialogs/frmProposal.h"
#include "dialogs/frmReportPreview.h"
#include "dialogs/frmSettings.h"
#include "dialogs/uDialogFactory.h"

#include <QQueue>
#include <QStringList>

#include <functional>
#include <utility>

// Hands a command its dialogs without a modal loop. Each is the real dialog, made as the
// program makes it; where the command would show it, the next answer queued for its kind runs
// on it instead (and clicks OK or Cancel). A dialog without an answer is cancelled. `opened`
// names the dialogs asked for, in order.
class StubDialogs : public DialogFactory {
public:
    StubDialogs() { setDialogFactory(this); }
    ~StubDialogs() override { setDialogFactory(nullptr); }

    QQueue<std::function<void(TpropertyFrm *)>> editor;
    QQueue<std::function<void(TpropertyListFrm *)>> list;
    QQueue<std::function<void(TsettingsFrm *)>> settings;
    QQueue<std::function<void(TCaseDetailsFrm *)>> details;
    QQueue<std::function<void(TProposalFrm *)>> proposal;
    QQueue<std::function<void(TReportPreviewFrm *)>> report;
    QQueue<std::function<void(TCsvImportFrm *)>> import;
    QStringList opened; // "editor", "list", "details", "proposal", "report", "import", "settings", "about"

    std::unique_ptr<QDialog> PropertyEditor(TconDm &dm, std::optional<ItemKey> item, QWidget *parent) override
    {
        opened << QStringLiteral("editor");
        if (!item)
            return std::make_unique<Answered<TpropertyFrm>>(next(editor), dm, parent);
        return std::make_unique<Answered<TpropertyFrm>>(next(editor), dm, *item, parent);
    }
    std::unique_ptr<QDialog> PropertyList(TconDm &dm, QWidget *parent) override
    {
        opened << QStringLiteral("list");
        return std::make_unique<Answered<TpropertyListFrm>>(next(list), dm, parent);
    }
    std::unique_ptr<QDialog> CaseDetails(TconDm &dm, const TBoard &board, QWidget *parent) override
    {
        opened << QStringLiteral("details");
        return std::make_unique<Answered<TCaseDetailsFrm>>(next(details), dm, board, parent);
    }
    std::unique_ptr<QDialog> ProposalPreview(TconDm &dm, const DivisionProposal &shown, const QString &husband,
                                             const QString &wife, QWidget *parent) override
    {
        opened << QStringLiteral("proposal");
        return std::make_unique<Answered<TProposalFrm>>(next(proposal), dm, shown, husband, wife, parent);
    }
    std::unique_ptr<QDialog> CsvImport(TconDm &dm, const ItemImport &read, QWidget *parent) override
    {
        opened << QStringLiteral("import");
        return std::make_unique<Answered<TCsvImportFrm>>(next(import), dm, read, parent);
    }
    std::unique_ptr<QDialog> ReportPreview(const DivisionReport &shown, QWidget *parent) override
    {
        opened << QStringLiteral("report");
        return std::make_unique<Answered<TReportPreviewFrm>>(next(report), shown, parent);
    }
    std::unique_ptr<QDialog> SettingsDialog(QWidget *parent) override
    {
        opened << QStringLiteral("settings");
        return std::make_unique<Answered<TsettingsFrm>>(next(settings), parent);
    }
    std::unique_ptr<QDialog> AboutDialog(QWidget *parent) override
    {
        opened << QStringLiteral("about");
        return std::make_unique<Answered<TAboutFrm>>(std::function<void(TAboutFrm *)>(), parent);
    }

private:
    // The real dialog, whose exec() runs the answer in place of a modal loop.
    template <typename D>
    class Answered : public D {
    public:
        template <typename... Args>
        explicit Answered(std::function<void(D *)> answer, Args &&...args)
            : D(std::forward<Args>(args)...), m_answer(std::move(answer))
        {
        }
        int exec() override
        {
            this->setResult(QDialog::Rejected);
            if (m_answer)
                m_answer(this);
            return this->result();
        }

    private:
        std::function<void(D *)> m_answer;
    };

    template <typename D>
    static std::function<void(D *)> next(QQueue<std::function<void(D *)>> &answers)
    {
        return answers.isEmpty() ? std::function<void(D *)>() : answers.dequeue();
    }
};
