#include "analytic/postes.h"

#include "core/modbase.h"
#include "core/valeurs.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"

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

} // namespace analytic
