/*
 * Declares a struct whose member shares its name with texte_local.cpp's function.
 */
#pragma once
#include <string>
struct Fiche
{
    std::string texte;
};
