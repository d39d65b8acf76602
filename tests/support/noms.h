#pragma once
// Readable, stable names for the cases of a parameterised suite, made from how each case prints
// (its PrintTo, or the value itself):
//
//     INSTANTIATE_TEST_SUITE_P(Cas, FormatNombre, ::testing::ValuesIn(kCas), vztest::NomLisible());
//
// Letters, digits and "_" only, accents dropped; a long text keeps its start and a short hash of
// the whole, so that two cases that begin alike keep apart. A case type that prints as raw bytes
// needs a PrintTo: its name would say nothing, so the program stops and says which suite.

#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace vztest {

inline std::string nomDeCas(const std::string& imprime)
{
    if (imprime.find("-byte object <") != std::string::npos) {
        std::fprintf(stderr, "Cas paramétré sans PrintTo : %s\n", imprime.c_str());
        std::abort();
    }
    const QString decompose = QString::fromStdString(imprime).normalized(QString::NormalizationForm_KD);
    std::string nom;
    bool blanc = false;
    for (qsizetype i = 0; i < decompose.size(); ++i) {
        const QChar c = decompose.at(i);
        const bool avantChiffre = i + 1 < decompose.size() && decompose.at(i + 1).isDigit();
        const bool apresMot = i > 0 && decompose.at(i - 1).isLetterOrNumber();
        if (c.unicode() < 128 && c.isLetterOrNumber()) {
            if (blanc && !nom.empty()) nom += '_';
            nom += char(c.unicode());
            blanc = false;
        } else if (c == QLatin1Char('-') && avantChiffre && !apresMot) {
            // A negative number stays apart from its opposite.
            if (!nom.empty()) nom += '_';
            nom += "moins";
            blanc = false;
        } else if (!c.isMark()) {
            blanc = true;
        }
    }
    constexpr std::size_t longueurMaxi = 60;
    if (nom.size() > longueurMaxi) {
        std::uint32_t h = 2166136261u; // FNV-1a of the whole printed case
        for (const unsigned char o : imprime)
            h = (h ^ o) * 16777619u;
        char suffixe[10];
        std::snprintf(suffixe, sizeof suffixe, "_%06x", unsigned(h & 0xffffff));
        nom = nom.substr(0, longueurMaxi - 7) + suffixe;
    }
    return nom.empty() ? std::string("vide") : nom;
}

// The fields of a case, printed one after the other, for its PrintTo:
//     void PrintTo(const CasVal& c, std::ostream* os) { vztest::imprime(os, c.texte, c.attendu); }
template <class... Champs> void imprime(std::ostream* os, const Champs&... champs)
{
    const char* separateur = "";
    ((*os << separateur << ::testing::PrintToString(champs), separateur = " "), ...);
}

struct NomLisible
{
    template <class T> std::string operator()(const ::testing::TestParamInfo<T>& info) const
    {
        return nomDeCas(::testing::PrintToString(info.param));
    }
};

} // namespace vztest
