// The trigger host's rules over a script's texts: any bytes, read as Windows-1252, are checked as a
// SELECT statement, resolved as a path under the program's folders, read as a registry path and as
// ShowMessage's buttons, and cut by ReplaceText; a refusal is an error, never a crash nor a hang.

#include "commun.h"

#include "core/etat.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/erreur.h"
#include "triggers/hote.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    const QString texte = codepage::fromCp1252(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    core::programme().RepProgramme = QStringLiteral("Z:\\tmp\\fuzz-hote-programme");
    try {
        declencheurs::VerifieSelect(texte);
    } catch (const vb::Erreur&) {
    }
    (void)declencheurs::CheminAutorise(texte);
    (void)declencheurs::AnalyseCheminRegistre(texte, QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\A\\B"));
    (void)declencheurs::CoupeBoutons(texte);
    const qsizetype tiers = texte.size() / 3;
    (void)declencheurs::ReplaceText(texte.left(tiers), texte.mid(tiers, tiers), texte.mid(2 * tiers));
    return 0;
}
