#pragma once
// A rubric set built from definitions and data written by the test, with the report boxes the
// library shows recorded by the scripted screen.

#include "vatreturn/calcultva.h"

#include "core/ecranscript.h"
#include "tests/support/fichiers.h"
#include "tests/support/texte.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tvatest {

// The header rubrics that PARAMS and TRESORERIE fill and that the period computation reads, in form CA3.
inline const QByteArray kEntete = R"(<RUBRIQUE CODE="AADATEDEBUT" TYPE="D"/><RUBRIQUE CODE="AADATEFIN" TYPE="D"/>)"
                                  R"(<RUBRIQUE CODE="AAREGIME" TYPE="T"/><RUBRIQUE CODE="AAPERIODE" TYPE="T"/>)"
                                  R"(<RUBRIQUE CODE="AAPERIODEDECL" TYPE="T"/><RUBRIQUE CODE="HD"/><RUBRIQUE CODE="AADEFINITIVE"/>)"
                                  R"(<RUBRIQUE CODE="AATRESORNOM" TYPE="T"/><RUBRIQUE CODE="AATRESORADRESSE" TYPE="T"/>)"
                                  R"(<RUBRIQUE CODE="AATRESORADRESSESUITE" TYPE="T"/><RUBRIQUE CODE="AATRESORCPVILLE" TYPE="T"/>)"
                                  R"(<RUBRIQUE CODE="AARECETTE" TYPE="T"/><RUBRIQUE CODE="AANUMDOSSIER" TYPE="T"/>)"
                                  R"(<RUBRIQUE CODE="AACLE" TYPE="T"/><RUBRIQUE CODE="AACDI" TYPE="T"/><RUBRIQUE CODE="AACODESERVICE" TYPE="T"/>)";
// Their codes, in that order.
inline const QStringList kCodesEntete { "AADATEDEBUT", "AADATEFIN", "AAREGIME", "AAPERIODE", "AAPERIODEDECL", "HD",
    "AADEFINITIVE", "AATRESORNOM", "AATRESORADRESSE", "AATRESORADRESSESUITE", "AATRESORCPVILLE", "AARECETTE",
    "AANUMDOSSIER", "AACLE", "AACDI", "AACODESERVICE" };

// Definitions of form CA3: the header, then the rubrics given.
inline QByteArray definitionsCA3(const QByteArray& rubriques)
{
    return R"(<?xml version="1.0" encoding="windows-1252"?><RUBRIQUESTVA><IMPRIME CODE="CA3">)" + kEntete + rubriques
        + "</IMPRIME></RUBRIQUESTVA>";
}

// A data file of the quarter given, regime RT, with these rows.
inline QByteArray donnees(const QByteArray& lignes, const QByteArray& params = R"(DATEDEBUT="2008-01-01" DATEFIN="2008-03-31")",
    const QByteArray& tresorerie = R"(REGIME="RT")")
{
    return R"(<?xml version="1.0" encoding="windows-1252"?><DONNEESTVA><PARAMS )" + params + "><TRESORERIE " + tresorerie
        + "/></PARAMS><DONNEES>" + lignes + "</DONNEES></DONNEESTVA>";
}

inline QByteArray ligne(const char* compte, const char* montant, const char* typeTaux = "1", const char* categorie = "1")
{
    return QByteArray("<LIGNE COMPTE=\"") + compte + "\" TYPETAUX=\"" + typeTaux + "\" CATEGORIEAV=\"" + categorie
        + "\" MONTANT=\"" + montant + "\"/>";
}

struct Jeu
{
    QTemporaryDir dossier;
    core::EcranScript ecran;
    vatreturn::TCalculTVA calcul;

    QString chemin(const QString& nom) const { return dossier.filePath(nom); }

    // Builds the set from these definitions; false when the build failed (its boxes recorded).
    bool definit(const QByteArray& definitions)
    {
        vztest::ecrit(chemin(QStringLiteral("rubriques.xml")), definitions);
        calcul.m_FichierRubriques = chemin(QStringLiteral("rubriques.xml"));
        calcul.m_FichierResultat = chemin(QStringLiteral("resultat.xml"));
        try {
            calcul.CreateRubriques();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    // Fills it from this data file; false when the fill failed.
    bool remplit(const QByteArray& donnees)
    {
        vztest::ecrit(chemin(QStringLiteral("donnees.xml")), donnees);
        calcul.m_FichierDonnees = chemin(QStringLiteral("donnees.xml"));
        try {
            calcul.FillRubriques();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    vatreturn::TItemRubrique& r(const QString& idLong) const
    {
        vatreturn::TItemRubrique* rubrique = calcul.GetRubriqueByIdLong(idLong);
        if (!rubrique) throw std::runtime_error("rubrique absente : " + idLong.toStdString());
        return *rubrique;
    }
    double n(const QString& idLong) const { return r(idLong).GetAsDouble(); }

    // The texts of the boxes shown, in order.
    QStringList rapports() const
    {
        QStringList textes;
        for (const auto& b : ecran.boites()) textes << b.texte;
        return textes;
    }
    // The operation each box names, in order ("TCalculTVA::CreateRubriques").
    QStringList operations() const
    {
        QStringList noms;
        for (const QString& t : rapports()) {
            const qsizetype debut = t.indexOf(u'[');
            const qsizetype fin = t.indexOf(u']');
            noms << (debut >= 0 && fin > debut ? t.mid(debut + 1, fin - debut - 1) : t.section(u'\n', 2, 2));
        }
        return noms;
    }
};

} // namespace tvatest
