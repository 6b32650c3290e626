/*
 * Asks for the service password or an access code in a masked input box. Both public functions get
 * their text from ask_masked(), so the user sees the same wording either way. Only
 * ask_service_password() compares the entry and reports a wrong one.
 */
#include "common/service_prompts.h"

#include "common/config.h"
#include "common/prompts.h"
#include "common/texts.h"

namespace {

QString prompt_text() {
    return lang(QStringLiteral("Diese Funktion verstellt die internen Kalibrierdaten. Diese "
                               "Funktion kann das Gerät") +
                    QString(40, QLatin1Char(' ')) +
                    QStringLiteral("!!! F U N K T I O N S U N T Ü C H T I G !!! machen. Bitte "
                                   "geben Sie das Passwort ein!"),
                QStringLiteral("This function changes the intern calibration. please enter the "
                               "password !"));
}

QString prompt_title() {
    return lang(QStringLiteral("Hardware Initialisation"),
                QStringLiteral("Hardware initialisation"));
}

// A box that returns no value becomes an empty string here, so callers cannot tell a cancelled box
// from an empty entry.
QString ask_masked() {
    return prompts().input(prompt_text(), prompt_title(), QString(), true).value_or(QString());
}

} // namespace

bool ask_service_password() {
    QString typed = ask_masked();
    if (typed.isEmpty())
        return false;
    // The result is taken first, because the typed text is blanked and emptied before the message
    // box can open.
    const bool ok = typed == Config::service_password();
    typed.fill(QLatin1Char(' '));
    typed.clear();
    if (ok)
        return true;
    prompts().message(
        lang(QStringLiteral("Falsches Passwort !"), QStringLiteral("Wrong password !")),
        lang(QStringLiteral("Eingabefehler"), QStringLiteral("Input error")),
        PromptIcon::Exclamation, PromptButtons::Ok);
    return false;
}

QString ask_service_code() {
    return ask_masked();
}
