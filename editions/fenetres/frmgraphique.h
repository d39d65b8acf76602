#pragma once
// FrmGraphique, the chart window, made anew for each chart: the monthly debit and credit bars and
// the running balance line of the code of a list ("LPC", "LJOURN", "LMODREG") over the current
// fiscal years (or DateDebut to DateFin when set), a budget's forecast against its realised
// amounts ("BUDGET"), or the monthly consultation's grid ("CONSMOIS"). The caller sets TypeListe and
// CodeCourant (and for the consultation the period, the converter state and the grid's rows),
// then opens it as its child.

#include "editions/graphique.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

#include <QList>
#include <QStringList>

class QWidget;

namespace editions {

class FrmGraphique : public forms::Form
{
public:
    FrmGraphique();

    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    void TypeListe(const QString& v) { m_typeListe = v; }
    QString TypeListe() const { return m_typeListe; }
    void CodeCourant(const QString& v) { m_code = v; }
    void DateDebut(const QString& v) { m_debut = v; }
    void DateFin(const QString& v) { m_fin = v; }
    void FlMonnaie(bool v) { m_monnaie = v; }
    // The monthly consultation's grid, as the texts of its columns MOIS, DEBIT, CREDIT and SOLDE.
    void LignesConsultation(const QList<QStringList>& lignes) { m_lignes = lignes; }

    // What is charted, once loaded.
    const SeriesGraphique& series() const { return m_series; }
    QWidget* graphique() const { return m_vue; }

    void Bouton_Click(int Index);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    void calcule();
    void dessine();

    QString m_typeListe;
    QString m_code;
    QString m_debut;
    QString m_fin;
    bool m_monnaie = false;
    QList<QStringList> m_lignes;
    SeriesGraphique m_series;
    QWidget* m_vue = nullptr;
};

// Opens the chart of a list's code as a child of the active window (the cards' "&Graphique").
void OuvreGraphique(const QString& typeListe, const QString& code);

} // namespace editions
