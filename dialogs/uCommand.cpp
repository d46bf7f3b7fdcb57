#include "uCommand.h"

#include "uPrompts.h"

#include "../config/uErrors.h"

#include <QString>

void ReportException(QWidget *parent, std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort &) {
    } catch (const DolmiraError &e) {
        prompts().error(parent, e.message());
    } catch (const std::exception &e) {
        prompts().error(parent, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        prompts().error(parent, QStringLiteral("Unknown error"));
    }
}
