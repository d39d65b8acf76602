/*
 * Gives a reconciliation mode to the treasury journals (Type 'T') whose ModeRapp is empty or Null,
 * and supplies the texts that go with the choice. Nothing is remembered between calls:
 * ProchainJournalSansMode queries the table afresh, so once EnregistreModeJournal has stored a
 * mode, the next search moves on to the following code. ModeCompteSansMode settles the remaining
 * journals in one update, after which the search finds nothing.
 */
#include "lettering/modesrapprochement.h"

#include "core/modbase.h"
#include "lettering/rapprochement.h"
#include "platform/dao/dao.h"
#include "server/clsjournal.h"
#include "server/objetenregistrement.h"

namespace lettering {

std::optional<JournalSansMode> ProchainJournalSansMode()
{
    // Both tests are needed: in SQL a comparison with Null is not true, so ModeRapp = '' alone
    // would miss a journal whose mode is Null. The sort makes the first row the lowest code.
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT Code, Nom FROM JOURNAUX WHERE Type = 'T' AND (ModeRapp = '' OR ModeRapp IS NULL) ORDER BY Code"),
        dao::dbOpenSnapshot);
    std::optional<JournalSansMode> j;
    if (!rs.Eof()) j = JournalSansMode { TexteChamp(rs, QStringLiteral("Code")), TexteChamp(rs, QStringLiteral("Nom")) };
    rs.Close();
    return j;
}

bool EnregistreModeJournal(const QString& code, bool surCompte)
{
    server::ClsJournal j;
    j.SetMessage(false);
    if (!j.Init(code)) return false;
    j.setModeRapp(surCompte ? QStringLiteral("C") : QStringLiteral("T"));
    const int r = j.Maj();
    // Either of these two results counts as a success; any other gives false, as a failed Init
    // does.
    return r == server::MajEcrite || r == server::MajEcriteListe;
}

void ModeCompteSansMode()
{
    // Only the journals still without a mode: a journal already reconciled on its counterparts
    // keeps its mode.
    core::ExecuteSQL(QStringLiteral("UPDATE Journaux SET ModeRapp = 'C' WHERE Type = 'T' AND (ModeRapp = '' OR ModeRapp IS NULL)"));
}

QString TexteIntroduction()
{
    const QString nl = QStringLiteral("\n");
    return QStringLiteral(" ") + QStringLiteral("      Le logiciel bénéficie d'une nouvelle option.") + QStringLiteral(" ")
        + QStringLiteral("Il s'agit du choix du mode de rapprochement sur les journaux de trésorerie.") + QStringLiteral(" ")
        + QStringLiteral("Vous avez désormais la possibilité de choisir si vous souhaitez rapprocher") + QStringLiteral(" ")
        + QStringLiteral("vos écritures bancaires sur le compte associé au journal, ou sur le compte") + QStringLiteral(" ")
        + QStringLiteral("de l'écriture de contrepartie de la pièce de trésorerie.") + nl + nl + QStringLiteral(" ")
        + QStringLiteral("Vous devez donc choisir ici pour tous vos journaux de trésorerie, quel mode") + QStringLiteral(" ")
        + QStringLiteral("de rapprochement vous souhaitez utiliser.") + nl + nl + QStringLiteral(" ")
        + QStringLiteral("Cette option simplifie les 2 options de rapprochement bancaire par compte et") + QStringLiteral(" ")
        + QStringLiteral("rapprochement bancaire par journal, présentes dans les versions précédentes.");
}

QString TexteJournal(const JournalSansMode& j) { return QStringLiteral("Journal ") + j.code + QStringLiteral(" : ") + j.nom; }

} // namespace lettering
