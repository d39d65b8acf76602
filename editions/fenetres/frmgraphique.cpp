/*
 * Computes the series of one chart and draws them as two sets of bars and a line in a Qt chart
 * view. OuvreGraphique makes a new window, gives it the type and code, then loads it. Form_Load
 * runs calcule, which fills m_series, before the caption and dessine, which read it. The type of
 * list decides whether the figures come from rows given by the caller, from the budget or from the
 * monthly amounts.
 */
#include "editions/fenetres/frmgraphique.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/touches.h"
#include "core/msgboite.h"
#include "platform/forms/execution.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"

#include <QBarCategoryAxis>
#include <QColor>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>

namespace editions {

namespace {

    // Converts the text unless it is blank, in which case the default is converted. A conversion
    // that raises vb::Erreur gives DateVB(0), so a badly typed date does not stop the load.
    vb::DateVB date(const QString& texte, const vb::Variant& defaut)
    {
        try {
            if (!texte.trimmed().isEmpty()) return vb::CDate(vb::Variant(texte));
            return vb::CDate(defaut);
        } catch (const vb::Erreur&) {
            return vb::DateVB(0);
        }
    }

} // namespace

FrmGraphique::FrmGraphique()
    : Form(QStringLiteral("FrmGraphique"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
}

void FrmGraphique::Construit()
{
    Caption(QStringLiteral("Graphique"));
    KeyPreview(true);
    Move(0, 0, 10800, 6600);
    qorctl::StdBout& quitter = Bouton.cree(0);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(120, 60, 1440, 380);
}

void FrmGraphique::calcule()
{
    // The consultation's figures are already in m_lignes, so this branch returns before reading
    // the open dossier or its dates.
    if (m_typeListe.compare(QLatin1String("CONSMOIS"), Qt::CaseInsensitive) == 0) {
        m_series = SeriesConsultation(m_lignes, m_code);
        return;
    }
    const core::DossierOuvert& d = core::dossier();
    // A blank m_debut falls back on DateDebutExercices, and on DateDebutN when that is empty too;
    // the end date follows the same order.
    const vb::DateVB debut = date(m_debut, d.DateDebutExercices.isEmpty() ? d.DateDebutN : d.DateDebutExercices);
    const vb::DateVB fin = date(m_fin, d.DateFinExercices.isEmpty() ? d.DateFinN : d.DateFinExercices);
    if (m_typeListe.compare(QLatin1String("BUDGET"), Qt::CaseInsensitive) == 0
        || m_typeListe.compare(QLatin1String("LBUDGET"), Qt::CaseInsensitive) == 0)
        m_series = SeriesBudget(core::base().DbDossier, m_code, debut, fin);
    else
        m_series = SeriesMensuelles(core::base().DbDossier, m_typeListe, m_code, debut, fin);
}

void FrmGraphique::dessine()
{
    auto* chart = new QChart();
    chart->setTitle(m_series.titre);
    auto* barres = new QBarSeries();
    auto* debit = new QBarSet(m_series.legendeBarre1);
    auto* credit = new QBarSet(m_series.legendeBarre2);
    for (int i = 0; i < m_series.mois.size(); ++i) {
        *debit << m_series.debit[i];
        *credit << m_series.credit[i];
    }
    barres->append(debit);
    barres->append(credit);
    auto* solde = new QLineSeries();
    solde->setName(m_series.legendeCourbe);
    solde->setColor(QColor(160, 30, 30));
    // The category axis centres category i on the value i, so using the index as abscissa puts
    // each balance point in the middle of its month's bars.
    for (int i = 0; i < m_series.mois.size(); ++i)
        solde->append(i, m_series.solde[i]);
    // Qt attaches an axis only to a series of the same chart, so both series and each axis are
    // added before attachAxis is called.
    chart->addSeries(barres);
    chart->addSeries(solde);
    auto* axeX = new QBarCategoryAxis();
    axeX->append(m_series.mois);
    chart->addAxis(axeX, Qt::AlignBottom);
    barres->attachAxis(axeX);
    solde->attachAxis(axeX);
    auto* axeY = new QValueAxis();
    // Both bounds start at 0 to keep the zero line in view: balances from 200 to 500 still give a
    // range starting at 0.
    double mini = 0, maxi = 0;
    for (int i = 0; i < m_series.mois.size(); ++i) {
        mini = std::min({ mini, m_series.solde[i] });
        maxi = std::max({ maxi, m_series.debit[i], m_series.credit[i], m_series.solde[i] });
    }
    // With nothing but zeros the range would be empty, so it becomes 0 to 1.
    axeY->setRange(mini, maxi > mini ? maxi : mini + 1);
    axeY->applyNiceNumbers();
    chart->addAxis(axeY, Qt::AlignLeft);
    barres->attachAxis(axeY);
    solde->attachAxis(axeY);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The view takes ownership of the chart, which owns its series and axes, and the client area
    // is the view's parent; nothing is deleted by hand here.
    auto* vue = new QChartView(chart, zoneClient());
    vue->setRenderHint(QPainter::Antialiasing);
    m_vue = vue;
    m_vue->show();
    Form_Resize();
}

void FrmGraphique::Form_Load()
{
    calcule();
    Caption(m_series.titre.isEmpty() ? QStringLiteral("Graphique") : m_series.titre);
    dessine();
}

void FrmGraphique::Form_Resize()
{
    // The view exists only once dessine has made it; an earlier resize has nothing to place.
    if (!m_vue || !zoneClient()) return;
    m_vue->setGeometry(4, 34, std::max(10, zoneClient()->width() - 8), std::max(10, zoneClient()->height() - 38));
}

void FrmGraphique::Form_KeyDown(int& KeyCode, int Shift)
{
    core::GereTouches(*this, KeyCode, Shift);
}

void FrmGraphique::Form_Unload(int&)
{
    core::FermeFenetre(*this);
}

void FrmGraphique::Bouton_Click(int)
{
    forms::Unload(*this);
}

void OuvreGraphique(const QString& typeListe, const QString& code)
{
    FrmGraphique& f = forms::Nouvelle<FrmGraphique>();
    f.TypeListe(typeListe);
    f.CodeCourant(code);
    try {
        // Loading computes and draws the chart, so its errors surface here: the window is unloaded
        // and never reaches OuvreFenetre.
        forms::Load(f);
    } catch (const vb::Erreur& e) {
        core::MsgBoite(QStringLiteral("!#Le graphique ne peut être construit.@") + e.description(), QStringLiteral("Graphique"));
        forms::Unload(f);
        return;
    }
    core::OuvreFenetre(forms::Screen::ActiveForm(), f);
}

} // namespace editions
