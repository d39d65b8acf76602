/*
 * Looks up analytic posts in PosteAna and creates a missing default post through the server
 * object; codes are trimmed first, and a blank code gives false.
 */
#include "analytic/postes.h"

#include "analytic/repartition.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "server/clsana.h"

namespace analytic {

bool PosteExiste(const QString& code)
{
    if (code.trimmed().isEmpty()) return false;
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT Code FROM PosteAna WHERE Code = ") + jetsql::sqlTexte(code.trimmed()),
        dao::dbOpenSnapshot);
    const bool existe = !rs.Eof();
    rs.Close();
    return existe;
}

bool AssurePosteDefaut(const QString& code)
{
    const QString c = code.trimmed().toUpper();
    if (c.isEmpty()) return false;
    if (PosteExiste(c)) return true;
    server::ClsAna poste;
    QString id = c;
    poste.Lit(id);
    poste.setCode(c);
    poste.setNom(NomPosteDivers);
    // The table is read again after the save, so true means the post is present, not merely that
    // the save was accepted.
    return poste.Maj() != server::MajRefusee && PosteExiste(c);
}

} // namespace analytic
