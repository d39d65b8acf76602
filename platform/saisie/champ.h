#pragma once
// The state and rules of one entry field, without any widget: what the entry control StdSais
// shows, what it gives back (Text, the numeric value, Valeur), how it checks its input
// (ValideSaisie, GetMessageErreur) and how an amount is shown at a conversion rate.

#include "platform/saisie/controle.h"

#include <QDate>
#include <QVariant>

namespace saisie {

class ChampSaisie
{
public:
    ChampSaisie();

    // The field's description: kind, input format, parameter string.
    int typeChamp() const { return m_typeChamp; }
    void setTypeChamp(int type);
    const QString& format() const { return m_format; }
    void setFormat(const QString& format);
    const QString& param() const { return m_param; }
    void setParam(const QString& param);
    const ParametresSaisie& parametres() const { return m_parametres; }

    // The text as the program reads and sets it. For a choice, the accelerator letter of the
    // chosen caption ("E" for "&Euro"); setting a letter or a caption chooses it.
    QString text() const;
    void setText(const QString& texte);
    // What the field shows: the caption of a choice, the text otherwise.
    QString texteAffiche() const;
    // The text being typed, as the widget holds it (setTexteSaisi does not format it).
    const QString& texteSaisi() const { return m_texte; }
    void setTexteSaisi(const QString& texte) { m_texte = texte; }

    // The numeric value of a number field, in the company's currency: the shown amount
    // converted back when a rate is set; 0 for an empty or unreadable text.
    double valeurNum() const;
    void setValeurNum(double valeur);
    // The value by kind (see Resultat::valeur); an invalid QVariant when empty or refused.
    QVariant valeur() const;
    void setValeur(const QVariant& valeur);
    // The date typed, as day, month, year (0, 0, 0 when there is none).
    void dateSaisie(int& jour, int& mois, int& annee) const;

    // Conversion rate of an amount field: the field shows value × rate, or value ÷ rate when
    // inverse; 0 or 1 shows the value itself.
    double taux() const { return m_taux; }
    void setTaux(double taux);
    bool tauxInverse() const { return m_tauxInverse; }
    void setTauxInverse(bool inverse);

    // Checks the text; on success it takes its normal form (padding, upper case, formatted
    // number or date) and the message is emptied, else the message says why.
    bool valideSaisie();
    // The last check's message, empty when it passed.
    const QString& messageErreur() const { return m_message; }

    // Entering the field: remembers the value it had (ValeurGotFocus) and proposes today in
    // an empty "Auj" date.
    void entre();
    const QString& valeurGotFocus() const { return m_valeurGotFocus; }

    // Typing: the character that enters the text, or none when the field refuses it; and
    // whether a text being typed may stand.
    std::optional<QChar> filtre(QChar c) const { return filtreCaractere(m_parametres, c); }
    bool admis(const QString& texte) const { return texteEnCoursAdmis(m_parametres, texte); }

    // A choice: the captions shown, and the choice made by an accelerator key (-1 when no
    // caption has it).
    QStringList libelles() const;
    int indexCourant() const;
    int choisitParTouche(QChar touche);
    void choisitIndex(int index);

    // Today's date, for partial dates and "Auj": the value layer's clock (vb::Horloge).
    static QDate aujourdhui();

private:
    void relit();
    bool convertit() const { return m_taux > 0 && m_taux != 1; }

    int m_typeChamp = TypeTexte;
    QString m_format;
    QString m_param;
    ParametresSaisie m_parametres;
    QString m_texte;
    QString m_valeurGotFocus;
    QString m_message;
    double m_taux = 0;
    bool m_tauxInverse = false;
};

} // namespace saisie
