#pragma once
// The separate financial module installed beside a test's data: its automation server registered
// (financier_essai), the company linked to it and its file opened through the program's own link
// routines, its program folder with the "Projet.ini" that names its data folder, and the linked
// file's Finance.mdb with the two tables the exports read.

#include "company/lienfinancier.h"
#include "core/etat.h"
#include "core/ini.h"
#include "platform/automation/automation.h"
#include "platform/dao/dao.h"
#include "platform/win/chemins.h"

#include <QDir>

namespace vztest {

struct ModuleFinancier
{
    QString programme; // the module's program folder (Linux)
    QString donnees; // its data folder (Linux)
    QString code; // the linked file
    dao::Database base; // its Finance.mdb, open

    QString projetIni() const { return win::cheminWindows(programme) + QStringLiteral("\\Projet.ini"); }
    void ecritChemin(const QString& cle, const QString& valeur) const
    {
        core::EcritProfil(QStringLiteral("Chemin"), cle, valeur, projetIni());
    }
    void ferme()
    {
        if (!base.isNothing()) base.Close();
        base = dao::Database();
        company::reinitialiseFinancier();
    }
};

// Installs the module under `racine` (a Linux folder) with the linked file `code`, and links the
// open company to it.
inline ModuleFinancier installeModuleFinancier(
    const QString& racine, const QString& code = QStringLiteral("FIN1"))
{
    ModuleFinancier m;
    m.programme = racine + QStringLiteral("/financier");
    m.donnees = racine + QStringLiteral("/financier/donnees");
    m.code = code;
    QDir().mkpath(m.donnees + u'/' + code);
    automation::EcritClasse(QStringLiteral("FINESSAI.ClsProjet"),
        QStringLiteral("{5E1A0C3B-7F20-4D61-9A55-0F1E2D3C4B5A}"), QStringLiteral(VZ_FINANCIER_ESSAI));
    core::programme().ExeFinancier = QStringLiteral("FINESSAI");
    company::etatFinancier().LienFinancierDefini = true;
    company::EtablitLienFinancier();
    company::OuvreDossierFinancier(code);
    // Where the module itself is installed.
    if (!company::etatFinancier().LienFinancier.IsNothing())
        company::etatFinancier().LienFinancier.ecrit(
            QStringLiteral("RepertExe"), vb::Variant(win::cheminWindows(m.programme) + u'\\'));
    m.ecritChemin(QStringLiteral("UNC"), win::cheminWindows(m.donnees) + u'\\');
    m.base = dao::DBEngine().CreateDatabase(m.donnees + u'/' + code + QStringLiteral("/Finance.mdb"));
    m.base.Execute(QStringLiteral("CREATE TABLE ECHEANCE (COMPTE TEXT(9), NUMGEST TEXT(15), NUMECR LONG, "
                                  "TYPETIERS TEXT(1), MONTANTDEV CURRENCY, MODEP TEXT(5), LIBELLE TEXT(255), "
                                  "DATEE DATETIME)"));
    m.base.Execute(QStringLiteral("CREATE TABLE REGLEMENT (NUMECR LONG, LIBELLE TEXT(255), MODEP TEXT(5), "
                                  "DATEE DATETIME, REFDOC TEXT(20))"));
    return m;
}

} // namespace vztest
