// libqorTVA08.so: the VAT return library of the 2008 form. Its copy of the business code and of
// its state is its own (its owner of the process's state, made at the first call); the forms run
// time, Qt and the platform libraries are the process's.

#include "qortva.h"

#include "core/fenetres/ecranfenetres.h"
#include "core/processus.h"
#include "platform/codepage/codepage.h"
#include "platform/forms/execution.h"
#include "platform/forms/fenetre.h"
#include "platform/win/chemins.h"
#include "print/fenetres/peripheriques.h"
#include "vatreturn/edition.h"
#include "vatreturn/fenetres/interfacetva.h"
#include "vatreturn/rapport.h"

#include <QApplication>
#include <QByteArray>
#include <QFileInfo>
#include <QScopeGuard>
#include <QString>

// The library's version block, as a file's properties give it: the file's version (the edition's,
// VZ_VERSION_FICHIER_TVA), the product's, and the language and code page of its texts (French,
// 040C; Windows-1252, 04E4). Kept in a section of its own, read with `readelf -p .qorversion`.
#define VZ_VERSION_PRODUIT_TVA "3.5.0.0"

namespace {

__attribute__((used, section(".qorversion"))) const char kBlocVersion[]
    = "VS_VERSION_INFO\n"
      "FileVersion=" VZ_VERSION_FICHIER_TVA "\n"
      "ProductVersion=" VZ_VERSION_PRODUIT_TVA "\n"
      "Translation=040C 04E4\n";

thread_local QByteArray t_erreur;

// The library's own state, apart from its client's. A caller without an application object (a
// program that is not a Qt one) gets one, kept to the end of the process.
void initialise()
{
    static core::Processus* processus = nullptr;
    if (processus) return;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char nom[] = VZ_NOM_BIBLIOTHEQUE_TVA;
        static char* argv[] = { nom, nullptr };
        new QApplication(argc, argv);
    } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        throw vatreturn::Exception(
            QStringLiteral("Module TVA : le programme appelant n'a pas d'application graphique"));
    }
#ifdef VZ_EDITION_TVA_2007
    vatreturn::ChoisitEdition(vatreturn::Edition2007());
#endif
    processus = new core::Processus(); // Plateforme::Inchangee: nothing of the client is closed
    static core::EcranFenetres ecran; // boxes through the process's forms run time
    processus->enregistre<core::ServicesEcran>(&ecran);
    // The print queues and PDF files, as the program has them.
    print::installeImpression();
}

// The name without the blanks and control characters around it.
QString nettoye(const QString& nom)
{
    qsizetype debut = 0;
    qsizetype fin = nom.size();
    while (debut < fin && nom.at(debut).unicode() <= ' ')
        ++debut;
    while (fin > debut && nom.at(fin - 1).unicode() <= ' ')
        --fin;
    return nom.mid(debut, fin - debut);
}

void verifieFichier(const QString& nom, const QString& inconnu)
{
    const QString net = nettoye(nom);
    if (net.isEmpty()) throw vatreturn::Exception(inconnu);
    if (!QFileInfo(win::cheminLinux(net)).isFile())
        throw vatreturn::Exception(
            QStringLiteral("Le fichier '") + nom + QStringLiteral("' est introuvable"));
}

void declaration(const QString& donnees, const QString& rubriques, const QString& resultat)
{
    verifieFichier(donnees, QStringLiteral("Module TVA : Le fichier de données de TVA est inconnu"));
    verifieFichier(
        rubriques, QStringLiteral("Module TVA : Le fichier de définition des rubriques est inconnu"));
    QString sortie = nettoye(resultat);
    if (sortie.isEmpty()) sortie = vatreturn::EditionCourante().resultatParDefaut;
    auto& fenetre = forms::Nouvelle<vatreturn::TfrmInterfaceTVA>();
    {
        // Nothing shown when Init fails: the window goes without writing anything.
        auto decharge = qScopeGuard([&] { forms::Unload(fenetre); });
        fenetre.Init(win::cheminLinux(nettoye(donnees)), win::cheminLinux(nettoye(rubriques)),
            win::cheminLinux(sortie));
        decharge.dismiss();
    }
    forms::Form* const montree = &fenetre;
    fenetre.Show(forms::vbModal);
    // The modal display ends once the window is unloaded; the run time frees it then.
    if (forms::Forms().contains(montree)) forms::Unload(*montree);
}

QString texte(const char* c)
{
    return codepage::fromCp1252(QByteArray(c ? c : ""));
}

} // namespace

void qorDeclarationTVA(const char* FichierDonnees, const char* FichierRubriques, const char* FichierResultat)
{
    t_erreur.clear();
    try {
        initialise();
        declaration(texte(FichierDonnees), texte(FichierRubriques), texte(FichierResultat));
    } catch (const std::exception& e) {
        t_erreur = codepage::toCp1252(vatreturn::rapport::MessageDe(e));
        if (t_erreur.isEmpty()) t_erreur = "Module TVA : erreur";
    } catch (...) {
        t_erreur = "Module TVA : erreur inconnue";
    }
}

const char* qorDerniereErreurTVA(void)
{
    return t_erreur.constData();
}
