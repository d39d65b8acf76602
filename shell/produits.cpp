/*
 * Finds the client applications linked to a company and reads their settings. A folder lookup
 * comes first; the settings file is named from the parent of that folder and cut out of the
 * resource package when it is absent, and single values are then read from it. The type search
 * over the numbered slots goes through all these steps, and the folder lookup calls it in turn for
 * the code "S". The alias table and the last type asked share one process-wide state object.
 */
#include "shell/produits.h"

#include "core/etat.h"
#include "core/fichiers.h"
#include "core/ini.h"
#include "core/processus.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "platform/xml/document.h"
#include "session/ressource.h"
#include "shell/installation.h"

namespace shell {

namespace {

// The products of the range and their aliases, and the type of the client application asked last.
struct EtatProduits
{
    QList<AliasProduit> alias;
    QString dernierCode;
    // Stays empty when the type could not be read, and that failure is remembered like a real
    // answer until another code is asked or OublieTypeAppClient runs.
    QString dernierType;
};
EtatProduits& etatProduits()
{
    return core::processus().etat<EtatProduits>();
}

const QString kSection = QStringLiteral("AppClientV5");

QString avecAntislash(const QString& d)
{
    return d.isEmpty() || d.endsWith(u'\\') ? d : d + u'\\';
}

// The folder above a folder written with its trailing "\": cut after its next-to-last "\".
QString parent(const QString& dossier)
{
    const QString d = avecAntislash(dossier);
    // The search starts before the closing "\": "C:\A\B\" is cut after the "\" at index 4 and
    // gives "C:\A\", while "C:\" has no other "\" and gives an empty string.
    const qsizetype dernier = d.lastIndexOf(u'\\', d.size() - 2);
    return dernier < 0 ? QString() : d.left(dernier + 1);
}

QString valeurClient(const QString& code, const QString& chemin)
{
    if (code.trimmed().isEmpty()) return {};
    const QString fichier = FichierOleVurezo(code, true, true);
    if (fichier.isEmpty()) return {};
    try {
        qorxml::Document d;
        d.Load(win::cheminLinux(fichier));
        return d.Root().GetChildText(chemin).trimmed();
    } catch (const vb::Erreur&) {
        return {};
    }
}

} // namespace

void DefinitAliasProduits(const QList<AliasProduit>& alias)
{
    etatProduits().alias = alias;
}

void AligneClsidProduits()
{
    QString gamme = session::LitCleRessource(QStringLiteral("applicatif/typegamme"), vb::Variant(QStringLiteral("HAUTE"))).toUpper();
    // Any value other than BASSE counts as HAUTE, so an unexpected resource value still selects
    // one of the two ranges of the table.
    if (gamme != QLatin1String("BASSE")) gamme = QStringLiteral("HAUTE");
    const QString marque = session::LitCleRessource(QStringLiteral("company_name"), vb::Variant(QString())).toUpper();
    for (const AliasProduit& a : std::as_const(etatProduits().alias))
        if (a.marque.toUpper() == marque && a.gamme.toUpper() == gamme) AligneClsidServeur(BaseServeurOLE, a.prefixe);
}

QString RepertoireAppClient(const QString& codeDemande, bool parentDemande)
{
    QString code = codeDemande.trimmed().toUpper();
    // The code "S" is replaced by the first linked client of type GESTION; it becomes empty when
    // there is none, and the next test then ends the lookup.
    if (code == QLatin1String("S")) code = AppClientParType(QStringLiteral("GESTION"));
    if (code.isEmpty()) return {};
    const QString dossier = avecAntislash(core::LitIniAux(kSection, code).trimmed());
    if (dossier.isEmpty()) return {};
    return parentDemande ? parent(dossier) : dossier;
}

QString FichierOleVurezo(const QString& code, bool seulementPresent, bool cree)
{
    const QString fichier = RepertoireAppClient(code, true) + QStringLiteral("OLEVUREZO.XML_") + code.trimmed().toUpper()
        + QStringLiteral(".XML");
    if (cree && !core::FichierExiste(fichier)) ExtraitCompatibilite(code);
    if (seulementPresent && !core::FichierExiste(fichier)) return {};
    return fichier;
}

QString ExeAppClient(const QString& code)
{
    return valeurClient(code, QStringLiteral("INFORMATION/EXE"));
}

QString BaseAppClient(const QString& code)
{
    return valeurClient(code, QStringLiteral("INFORMATION/DB"));
}

bool EstTypeAppClient(const QString& codeDemande, const QString& type)
{
    const QString code = codeDemande.trimmed().toUpper();
    if (code.isEmpty() || type.isEmpty()) return false;
    if (code != etatProduits().dernierCode) {
        etatProduits().dernierCode = code;
        etatProduits().dernierType = valeurClient(code, QStringLiteral("INFORMATION/TYPE"));
    }
    return etatProduits().dernierType == type;
}

void OublieTypeAppClient()
{
    etatProduits().dernierCode.clear();
    etatProduits().dernierType.clear();
}

QString CheminBaseAppClient(const QString& code, bool parentDemande, bool dossierSeul)
{
    if (code.trimmed().isEmpty()) return {};
    const QString dossier = RepertoireAppClient(code, parentDemande);
    return dossierSeul ? dossier : dossier + BaseAppClient(code);
}

QString AppClientParType(const QString& type)
{
    for (int i = 1; i <= 20; ++i) {
        const QString code = core::LitIniAux(kSection, QString::number(i)).trimmed().toUpper();
        // An entry "S" would send RepertoireAppClient back into this search without end. A blank
        // slot is passed over, not taken as the end of the list.
        if (code.isEmpty() || code == QLatin1String("S")) continue;
        if (!CheminBaseAppClient(code).isEmpty() && EstTypeAppClient(code, type)) return code;
    }
    return {};
}

void ExtraitCompatibilite(const QString& codeDemande)
{
    const QString code = codeDemande.trimmed().toUpper();
    if (RepertoireAppClient(code).isEmpty()) return;
    if (!session::RessourceOuverte() && !session::InitRessource()) return;
    if (session::ExtraitFichierRessource(QStringLiteral("COMPATIBILITE.XML"), QString()) == 0) return;
    try {
        qorxml::Document source;
        source.Load(win::cheminLinux(session::DossierTravailRessource() + QStringLiteral("COMPATIBILITE.XML")));
        const qorxml::Element element = source.Root().FirstChild(code);
        if (element.IsNothing()) return;
        qorxml::Document cible;
        // The copied element becomes the root of the new document, which is why valeurClient can
        // read INFORMATION/EXE straight from the root.
        cible.AppendCopy(element);
        // The last argument is false because FichierOleVurezo calls this method to create the
        // file; with true it would come back here while the file is absent.
        cible.Save(win::cheminLinux(FichierOleVurezo(code, false, false)));
    } catch (const vb::Erreur&) {
        // A settings document that cannot be read or written leaves the client without settings.
    }
}

void ConvertitAppClient()
{
    RemplitTableProduits();
    int emplacement = 1;
    for (const Produit& p : TableProduits()) {
        const QString dossier = core::LitIniAux(QStringLiteral("AppClient"), p.code).trimmed();
        if (dossier.isEmpty() || emplacement > 20) continue;
        // The slot number moves on only for a product with a folder, so the slots are filled
        // without gaps from 1, up to the 20 that AppClientParType reads.
        core::EcritIniAux(kSection, QString::number(emplacement++), p.famille);
        core::EcritIniAux(kSection, p.famille, dossier);
    }
}

} // namespace shell
