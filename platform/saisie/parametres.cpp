#include "platform/saisie/parametres.h"

#include <QRegularExpression>
#include <algorithm>

namespace saisie {

bool ParametresSaisie::estObligatoire() const
{
    if (obligatoire) return *obligatoire;
    // A number reads an empty text as zero and a text may stay empty; a date or an account
    // left empty is an omission unless the field says it may be.
    return genre == Genre::Date;
}

namespace {

    std::optional<double> nombreDe(QString texte)
    {
        texte = texte.trimmed();
        texte.replace(u',', u'.');
        bool ok = false;
        const double v = texte.toDouble(&ok);
        return ok ? std::optional<double>(v) : std::nullopt;
    }

    void bornes(ParametresSaisie& p, std::optional<double> bas, std::optional<double> haut)
    {
        // When several items bound the same side, the narrowest wins.
        if (bas) p.minimum = p.minimum ? std::max(*p.minimum, *bas) : *bas;
        if (haut) p.maximum = p.maximum ? std::min(*p.maximum, *haut) : *haut;
    }

    // "0->24", "1->", "->100": the range of a number.
    void lisPlageNombre(ParametresSaisie& p, const QString& plage)
    {
        const int fleche = plage.indexOf(QLatin1String("->"));
        if (fleche < 0) {
            const auto v = nombreDe(plage);
            bornes(p, v, v);
            return;
        }
        const QString bas = plage.left(fleche).trimmed();
        const QString haut = plage.mid(fleche + 2).trimmed();
        bornes(
            p, bas.isEmpty() ? std::nullopt : nombreDe(bas), haut.isEmpty() ? std::nullopt : nombreDe(haut));
    }

    // Splits the words of a parameter string; a text between double quotes is one word.
    QStringList mots(const QString& texte)
    {
        QStringList resultat;
        QString courant;
        bool entreGuillemets = false;
        for (const QChar c : texte) {
            if (c == u'"') {
                entreGuillemets = !entreGuillemets;
                courant += c;
            } else if (c.isSpace() && !entreGuillemets) {
                if (!courant.isEmpty()) resultat << courant;
                courant.clear();
            } else {
                courant += c;
            }
        }
        if (!courant.isEmpty()) resultat << courant;
        return resultat;
    }

    QStringList decoupeChoix(QString liste, bool& ferme)
    {
        liste = liste.trimmed();
        if (liste.endsWith(QLatin1String("#F"), Qt::CaseInsensitive)) {
            ferme = true;
            liste.chop(2);
            if (liste.endsWith(u';')) liste.chop(1);
        }
        return liste.split(u';');
    }

    // Reads one word of the parameter language after the leading kind.
    void lisMot(ParametresSaisie& p, const QString& mot)
    {
        const int egal = mot.indexOf(u'=');
        const QString cle = (egal < 0 ? mot : mot.left(egal)).toUpper();
        const QString valeur = egal < 0 ? QString() : mot.mid(egal + 1);
        if (cle == QLatin1String("CAR")) {
            if (valeur == QLatin1String("*"))
                p.masque = true;
            else
                p.casse = valeur == QLatin1String("M") ? Casse::Majuscules : Casse::Libre;
        } else if (cle == QLatin1String("PAD") && !valeur.isEmpty()) {
            p.complete = true;
            p.completeADroite = valeur.at(0).toUpper() != u'G';
            p.padCaractere = valeur.size() > 1 ? valeur.at(1) : QChar(u' ');
        } else if (cle == QLatin1String("FIL")) {
            p.filtre = valeur;
        } else if (cle == QLatin1String("PLG")) {
            if (p.genre == Genre::Nombre)
                lisPlageNombre(p, valeur);
            else
                p.motif = valeur;
        } else if (cle == QLatin1String("OBL")) {
            p.obligatoire = valeur.compare(QLatin1String("N"), Qt::CaseInsensitive) != 0;
        } else if (cle == QLatin1String("SEL")) {
            p.selectionne = valeur.trimmed() != QLatin1String("0");
        } else if (cle == QLatin1String("RCH")) {
            p.recherche = true;
            p.genreRecherche = valeur.toUpper();
        } else if (cle == QLatin1String("AFF")) {
            // "AFF=0:<text>": a zero shows as the text after the colon.
            const int deuxPoints = valeur.indexOf(u':');
            if (valeur.startsWith(u'0')) {
                p.zeroRemplace = true;
                p.texteZero = deuxPoints < 0 ? QString() : valeur.mid(deuxPoints + 1);
            }
        } else if (cle == QLatin1String("MIL")) {
            p.sansMilliers = valeur.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0;
        } else if (cle == QLatin1String("CAD")) {
            const QString c = valeur.toUpper();
            p.cadrage = c == QLatin1String("G") ? Cadrage::Gauche
                : c == QLatin1String("D")       ? Cadrage::Droite
                : c == QLatin1String("C")       ? Cadrage::Centre
                                                : Cadrage::Defaut;
        } else if (cle == QLatin1String("@CODE")) {
            p.code = true;
        } else if (cle == QLatin1String("@FILTRE")) {
            p.filtreMulti = true;
        } else if (p.genre == Genre::Date && egal < 0) {
            if (cle == QLatin1String("JMA"))
                p.genreDate = GenreDate::JourMoisAnnee;
            else if (cle == QLatin1String("MA"))
                p.genreDate = GenreDate::MoisAnnee;
            else if (cle == QLatin1String("HM"))
                p.genreDate = GenreDate::HeureMinute;
            else if (cle == QLatin1String("HMS"))
                p.genreDate = GenreDate::HeureMinuteSeconde;
            else if (cle == QLatin1String("AUJ"))
                p.aujourdhui = true;
        }
    }

    QRegularExpressionMatch teteDe(const QString& param)
    {
        static const QRegularExpression tete(
            QStringLiteral("^\\s*([ANDM])(\\d+)?(?:[.,](\\d+))?(?![A-Za-z0-9=.,])"),
            QRegularExpression::CaseInsensitiveOption);
        // "A255Sel=-1" glues the next word to the length: allow a letter after digits.
        static const QRegularExpression teteCollee(
            QStringLiteral("^\\s*([AN])(\\d+)(?:[.,](\\d+))?"), QRegularExpression::CaseInsensitiveOption);
        auto m = tete.match(param);
        return m.hasMatch() ? m : teteCollee.match(param);
    }

    // Reads the leading kind of a parameter string and returns the rest.
    QString lisTete(ParametresSaisie& p, const QString& param)
    {
        const auto m = teteDe(param);
        if (!m.hasMatch()) return param;
        const QChar genre = m.captured(1).at(0).toUpper();
        if (genre == u'A') {
            p.genre = Genre::Texte;
            p.longueur = m.captured(2).toInt();
        } else if (genre == u'N') {
            p.genre = Genre::Nombre;
            p.entiers = m.captured(2).isEmpty() ? 14 : m.captured(2).toInt();
            p.decimales = m.captured(3).toInt();
        } else if (genre == u'D') {
            p.genre = Genre::Date;
        } else {
            p.genre = Genre::Choix;
            QString reste = param.mid(m.capturedEnd()).trimmed();
            if (reste.startsWith(u'"')) {
                const int fin = reste.indexOf(u'"', 1);
                const QString liste = reste.mid(1, fin < 0 ? -1 : fin - 1);
                p.choix = decoupeChoix(liste, p.choixFerme);
                return fin < 0 ? QString() : reste.mid(fin + 1);
            }
            return reste;
        }
        return param.mid(m.capturedEnd());
    }

    QString nombreTexte(double v)
    {
        return QString::number(v, 'g', 15);
    }

} // namespace

ParametresSaisie lisParam(const QString& param)
{
    ParametresSaisie p;
    const QString reste = lisTete(p, param);
    for (const QString& mot : mots(reste))
        lisMot(p, mot);
    return p;
}

ParametresSaisie lisFormat(int typeChamp, const QString& format)
{
    const int tab = format.indexOf(u'\t');
    if (tab >= 0) {
        ParametresSaisie p = combine(typeChamp, format.left(tab), format.mid(tab + 1));
        return p;
    }

    ParametresSaisie p;
    switch (typeChamp) {
    case TypeNombre:
        p.genre = Genre::Nombre;
        break;
    case TypeDate:
        p.genre = Genre::Date;
        break;
    case TypeHeure:
        p.genre = Genre::Date;
        p.genreDate = GenreDate::HeureMinute;
        break;
    case TypeDuree:
        p.genre = Genre::Date;
        p.genreDate = GenreDate::Duree;
        break;
    case TypeChoix:
        p.genre = Genre::Choix;
        p.choix = decoupeChoix(format, p.choixFerme);
        return p;
    case TypeCompte:
        p.casse = Casse::Majuscules;
        p.obligatoire = true;
        break;
    default:
        break;
    }

    static const QRegularExpression chiffres(QStringLiteral("^(\\d+)(?:[.,](\\d+))?$"));
    for (const QString& brut : format.split(u';')) {
        const QString item = brut.trimmed();
        if (typeChamp == TypeCompte) {
            // Every item that is not one of the letters R and F is a root of the account.
            if (QStringLiteral("RF").contains(item, Qt::CaseInsensitive)) {
                if (item.contains(u'R', Qt::CaseInsensitive)) p.recherche = true;
                if (item.contains(u'F', Qt::CaseInsensitive)) p.obligatoire = false;
            } else {
                p.racines << item;
            }
            continue;
        }
        if (item.isEmpty()) continue;
        const auto m = chiffres.match(item);
        if (m.hasMatch()) {
            if (p.genre == Genre::Nombre) {
                p.entiers = m.captured(1).toInt();
                p.decimales = m.captured(2).toInt();
            } else if (p.genre == Genre::Texte) {
                p.longueur = m.captured(1).toInt();
            }
        } else if (item.startsWith(u'>')) {
            bornes(p, nombreDe(item.mid(1)), std::nullopt);
        } else if (item.startsWith(u'<')) {
            bornes(p, std::nullopt, nombreDe(item.mid(1)));
        } else if (item == QLatin1String("M")) {
            if (p.genre == Genre::Nombre)
                p.sansMilliers = true;
            else
                p.casse = Casse::Majuscules;
        } else if (item == QLatin1String("m")) {
            p.casse = Casse::Libre;
        } else if (item.compare(QLatin1String("JMA"), Qt::CaseInsensitive) == 0) {
            p.genre = Genre::Date;
            p.genreDate = GenreDate::JourMoisAnnee;
        } else if (item.compare(QLatin1String("MA"), Qt::CaseInsensitive) == 0) {
            p.genre = Genre::Date;
            p.genreDate = GenreDate::MoisAnnee;
        } else if (item == QLatin1String("R")) {
            p.recherche = true;
        } else if (item == QLatin1String("S")) {
            p.selectionne = true;
        } else if (item == QLatin1String("F")) {
            p.obligatoire = false;
        } else if (item == QLatin1String("O")) {
            p.obligatoire = true;
        } else if (item == QLatin1String("B")) {
            p.zeroRemplace = true;
            p.texteZero.clear();
        } else if (item == QLatin1String("G")) {
            p.cadrage = Cadrage::Gauche;
        }
    }
    return p;
}

ParametresSaisie combine(int typeChamp, const QString& format, const QString& param)
{
    if (param.trimmed().isEmpty()) return lisFormat(typeChamp, format);
    const ParametresSaisie duFormat = lisFormat(typeChamp, format);
    ParametresSaisie p = lisParam(param);
    // The parameter string gives no way to write roots; a parameter string that does not
    // say what kind the field is leaves it to the format.
    if (!teteDe(param).hasMatch()) {
        ParametresSaisie base = duFormat;
        for (const QString& mot : mots(param))
            lisMot(base, mot);
        return base;
    }
    if (p.racines.isEmpty()) p.racines = duFormat.racines;
    if (p.genre == Genre::Choix && p.choix.isEmpty()) p.choix = duFormat.choix;
    return p;
}

QString versParam(const ParametresSaisie& p)
{
    QStringList mots;
    switch (p.genre) {
    case Genre::Texte:
        mots << QStringLiteral("A%1").arg(p.longueur);
        break;
    case Genre::Nombre:
        mots << QStringLiteral("N%1.%2").arg(p.entiers).arg(p.decimales);
        break;
    case Genre::Date: {
        static const char* const genres[] = { "JMA", "MA", "HM", "HMS", "DUR" };
        mots << QStringLiteral("D") << QLatin1String(genres[static_cast<int>(p.genreDate)]);
        if (p.aujourdhui) mots << QStringLiteral("Auj");
        break;
    }
    case Genre::Choix:
        mots << QStringLiteral("M \"%1\"")
                    .arg(p.choix.join(u';') + (p.choixFerme ? QStringLiteral(";#F") : QString()));
        break;
    }
    if (p.code) mots.last() += QStringLiteral("@CODE");
    if (p.filtreMulti) mots << QStringLiteral("@FILTRE");
    if (p.genre == Genre::Texte && p.casse == Casse::Majuscules)
        mots << QStringLiteral("Car=M");
    else if (p.genre == Genre::Texte && p.casse == Casse::Libre)
        mots << QStringLiteral("Car=m");
    if (p.masque) mots << QStringLiteral("Car=*");
    if (p.complete)
        mots << QStringLiteral("Pad=%1%2")
                    .arg(QChar(p.completeADroite ? u'D' : u'G'), QString(p.padCaractere));
    if (!p.filtre.isEmpty()) mots << QStringLiteral("Fil=") + p.filtre;
    if (p.zeroRemplace) mots << QStringLiteral("AFF=0:") + p.texteZero;
    if (p.sansMilliers) mots << QStringLiteral("Mil=N");
    if (p.cadrage == Cadrage::Gauche)
        mots << QStringLiteral("Cad=G");
    else if (p.cadrage == Cadrage::Droite)
        mots << QStringLiteral("Cad=D");
    else if (p.cadrage == Cadrage::Centre)
        mots << QStringLiteral("Cad=C");
    if (p.minimum || p.maximum)
        mots << QStringLiteral("Plg=%1->%2")
                    .arg(p.minimum ? nombreTexte(*p.minimum) : QString(),
                        p.maximum ? nombreTexte(*p.maximum) : QString());
    else if (!p.motif.isEmpty())
        mots << QStringLiteral("Plg=") + p.motif;
    if (p.recherche)
        mots << (p.genreRecherche.isEmpty() ? QStringLiteral("RCH")
                                            : QStringLiteral("RCH=") + p.genreRecherche);
    if (p.selectionne) mots << QStringLiteral("Sel=-1");
    if (p.obligatoire) mots << (*p.obligatoire ? QStringLiteral("Obl=O") : QStringLiteral("Obl=N"));
    return mots.join(u' ');
}

} // namespace saisie
