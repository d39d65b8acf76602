#include "platform/saisie/champ.h"

#include "platform/vb/horloge.h"

#include <cmath>

namespace saisie {

QDate ChampSaisie::aujourdhui()
{
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(vb::Date().serie)));
}

ChampSaisie::ChampSaisie()
{
    relit();
}

void ChampSaisie::relit()
{
    m_parametres = combine(m_typeChamp, m_format, m_param);
}

void ChampSaisie::setTypeChamp(int type)
{
    m_typeChamp = type;
    relit();
}

void ChampSaisie::setFormat(const QString& format)
{
    m_format = format;
    relit();
}

void ChampSaisie::setParam(const QString& param)
{
    m_param = param;
    relit();
}

QString ChampSaisie::text() const
{
    return m_texte;
}

void ChampSaisie::setText(const QString& texte)
{
    if (m_parametres.genre == Genre::Choix) {
        const int i = indexChoix(m_parametres, texte);
        m_texte = i >= 0 ? QString(toucheChoix(m_parametres.choix.at(i))) : texte;
        return;
    }
    m_texte = texte;
}

QString ChampSaisie::texteAffiche() const
{
    if (m_parametres.genre == Genre::Choix) {
        const int i = indexCourant();
        return i >= 0 ? libelleChoix(m_parametres.choix.at(i)) : m_texte;
    }
    return m_texte;
}

double ChampSaisie::valeurNum() const
{
    const double v = lisNombre(m_texte).value_or(0);
    if (!convertit()) return v;
    return m_tauxInverse ? v * m_taux : v / m_taux;
}

void ChampSaisie::setValeurNum(double valeur)
{
    if (convertit()) valeur = m_tauxInverse ? valeur / m_taux : valeur * m_taux;
    if (m_parametres.genre == Genre::Nombre)
        m_texte = ecritNombre(m_parametres, valeur);
    else
        m_texte = QString::number(valeur, 'g', 15).replace(u'.', u',');
}

QVariant ChampSaisie::valeur() const
{
    if (m_parametres.genre == Genre::Nombre) return valeurNum();
    const Resultat r = verifie(m_parametres, m_texte, aujourdhui());
    return r.valide ? r.valeur : QVariant();
}

void ChampSaisie::setValeur(const QVariant& valeur)
{
    if (!valeur.isValid() || valeur.isNull()) {
        m_texte.clear();
        return;
    }
    switch (m_parametres.genre) {
    case Genre::Nombre:
        setValeurNum(valeur.toDouble());
        return;
    case Genre::Date:
        if (valeur.typeId() == QMetaType::QDate || valeur.typeId() == QMetaType::QDateTime) {
            if (m_parametres.genreDate == GenreDate::JourMoisAnnee
                || m_parametres.genreDate == GenreDate::MoisAnnee) {
                m_texte = ecritDate(valeur.toDate(), m_parametres.genreDate);
                return;
            }
            m_texte = ecritHeure(
                valeur.toDateTime().time().msecsSinceStartOfDay() / 1000, m_parametres.genreDate);
            return;
        }
        if (valeur.typeId() == QMetaType::QTime) {
            m_texte = ecritHeure(valeur.toTime().msecsSinceStartOfDay() / 1000, m_parametres.genreDate);
            return;
        }
        break;
    default:
        break;
    }
    setText(valeur.toString());
}

void ChampSaisie::dateSaisie(int& jour, int& mois, int& annee) const
{
    jour = mois = annee = 0;
    if (m_parametres.genre != Genre::Date) return;
    const auto d = lisDate(m_texte, m_parametres.genreDate, aujourdhui());
    if (!d) return;
    jour = d->day();
    mois = d->month();
    annee = d->year();
}

void ChampSaisie::setTaux(double taux)
{
    // The text shows the converted amount: keep the amount, show it at the new rate.
    const double v = valeurNum();
    m_taux = taux;
    if (m_parametres.genre == Genre::Nombre && !m_texte.isEmpty()) setValeurNum(v);
}

void ChampSaisie::setTauxInverse(bool inverse)
{
    const double v = valeurNum();
    m_tauxInverse = inverse;
    if (m_parametres.genre == Genre::Nombre && !m_texte.isEmpty() && convertit()) setValeurNum(v);
}

bool ChampSaisie::valideSaisie()
{
    const Resultat r = verifie(m_parametres, m_texte, aujourdhui());
    if (!r.valide) {
        m_message = r.message;
        return false;
    }
    m_message.clear();
    // An empty number stays empty when a zero shows empty; a number shows its normal form.
    m_texte = r.texte;
    return true;
}

void ChampSaisie::entre()
{
    m_valeurGotFocus = m_texte;
    if (m_parametres.genre == Genre::Date && m_parametres.aujourdhui && m_texte.trimmed().isEmpty()
        && m_parametres.genreDate == GenreDate::JourMoisAnnee)
        m_texte = ecritDate(aujourdhui(), m_parametres.genreDate);
}

QStringList ChampSaisie::libelles() const
{
    QStringList resultat;
    for (const QString& c : m_parametres.choix)
        resultat << libelleChoix(c);
    return resultat;
}

int ChampSaisie::indexCourant() const
{
    return m_parametres.genre == Genre::Choix ? indexChoix(m_parametres, m_texte) : -1;
}

int ChampSaisie::choisitParTouche(QChar touche)
{
    const int i = indexChoix(m_parametres, QString(touche));
    if (i >= 0) choisitIndex(i);
    return i;
}

void ChampSaisie::choisitIndex(int index)
{
    if (index >= 0 && index < m_parametres.choix.size()) m_texte = toucheChoix(m_parametres.choix.at(index));
}

} // namespace saisie
