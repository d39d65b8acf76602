#include "lists/recherche.h"

#include "core/msgboite.h"
#include "lists/liste.h"
#include "platform/vb/erreur.h"

namespace lists {

bool ChercheCondition(Liste& liste, const LigneFiltre& condition, SensRecherche sens)
{
    dao::Recordset& rs = liste.GetRcs();
    if (rs.isNothing()) return false;
    QByteArray signet;
    try {
        if (!rs.Eof() && !rs.Bof()) signet = rs.Bookmark();
    } catch (const vb::Erreur&) {
    }
    const auto revient = [&] {
        try {
            if (!signet.isEmpty()) rs.setBookmark(signet);
        } catch (const vb::Erreur&) {
        }
    };
    QString from;
    const QString critere
        = ConstruitSql(liste.GetDb(), { condition }, from, liste.GetTable()).where.trimmed();
    try {
        if (critere.isEmpty()) vb::leveErreur(3077);
        switch (sens) {
        case SensRecherche::Premier:
            rs.FindFirst(critere);
            break;
        case SensRecherche::Precedent:
            rs.FindPrevious(critere);
            break;
        case SensRecherche::Suivant:
            rs.FindNext(critere);
            break;
        case SensRecherche::Dernier:
            rs.FindLast(critere);
            break;
        }
    } catch (const vb::Erreur&) {
        revient();
        core::MsgBoite(QStringLiteral("!#Expression de recherche invalide."), QStringLiteral("Recherche"));
        return false;
    }
    if (rs.NoMatch()) {
        revient();
        core::MsgBoite(QStringLiteral("i#\"") + condition.valeur + QStringLiteral("\" non trouvé."),
            QStringLiteral("Recherche"));
        return false;
    }
    const QByteArray trouve = rs.Bookmark();
    revient();
    liste.Positionne(0, 4, trouve);
    return true;
}

} // namespace lists
