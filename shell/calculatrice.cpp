/*
 * Finds the workstation's calculator, starts it and remembers its process and path, so that a
 * second request leaves the running one alone. The choice is read again at each call, and a
 * failure to find or start a program ends in a message.
 */
#include "shell/calculatrice.h"

#include "core/msgboite.h"
#include "core/processus.h"
#include "core/registre.h"
#include "platform/win/processus.h"

#include <QFile>

namespace shell {

namespace {

// The calculator this program started last.
struct CalculatriceLancee
{
    qint64 pid = 0;
    QString chemin;
};
CalculatriceLancee& lancee()
{
    return core::processus().etat<CalculatriceLancee>();
}

// Whether the process started is still alive (not ended, not a zombie).
bool enCours(qint64 pid)
{
    // 0 means that nothing has been started yet.
    if (pid <= 0) return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray ligne = stat.readAll();
    // The program name stands in parentheses and may itself hold a ")", so the last one is sought.
    // The state letter is two characters further: in "812 (xcalc) S" the parenthesis is at 10 and
    // the "S" at 12.
    const qsizetype fin = ligne.lastIndexOf(')');
    return fin >= 0 && fin + 2 < ligne.size() && ligne.at(fin + 2) != 'Z' && ligne.at(fin + 2) != 'X';
}

} // namespace

const QStringList& CalculatricesConnues()
{
    static const QStringList connues { QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
        QStringLiteral("galculator"), QStringLiteral("qalculate-qt"), QStringLiteral("qalculate-gtk"),
        QStringLiteral("mate-calc"), QStringLiteral("xcalc") };
    return connues;
}

ProgrammeCalculatrice CalculatriceDuPoste()
{
    ProgrammeCalculatrice c;
    c.programme = core::LitRegistre(core::HKEY_LOCAL_MACHINE, CleCalculatrice, QStringLiteral("Programme")).trimmed();
    // A program named in the registry wins even if it cannot be found; the search among known ones
    // is not tried then.
    if (!c.programme.isEmpty()) {
        c.arguments = win::motsLigneDeCommande(
            core::LitRegistre(core::HKEY_LOCAL_MACHINE, CleCalculatrice, QStringLiteral("Arguments")));
        return c;
    }
    for (const QString& nom : CalculatricesConnues())
        if (!win::TrouveProgramme(nom).isEmpty()) return { nom, {} };
    return c;
}

bool Calculatrice()
{
    const ProgrammeCalculatrice c = CalculatriceDuPoste();
    const QString chemin = win::TrouveProgramme(c.programme);
    // The path is compared too, so a changed setting starts the new program although the old one
    // still runs.
    if (!chemin.isEmpty() && chemin == lancee().chemin && enCours(lancee().pid)) return true;
    const qint64 pid = chemin.isEmpty() ? 0 : win::LanceProgramme(chemin, c.arguments);
    if (pid == 0) {
        core::MsgBoite(QStringLiteral("!#La ligne de commande est invalide.@")
                + (c.programme.isEmpty() ? QStringLiteral("(aucune calculatrice trouvée)") : c.programme)
                + QStringLiteral("@Veuillez redéfinir le lien avec la calculatrice@Windows, ou bien contactez votre "
                                 "distributeur."),
            QStringLiteral("Attention"));
        return false;
    }
    // Recorded only after a successful start; a failed one leaves the previous record intact.
    lancee().pid = pid;
    lancee().chemin = chemin;
    return true;
}

void oublieCalculatrice()
{
    lancee().pid = 0;
    lancee().chemin.clear();
}

} // namespace shell
