/*
 * Builds each edition's program through its own factory and looks an edition up by exact,
 * case-sensitive name; an unknown name throws std::invalid_argument naming it.
 */
#include "editions.h"

#include "brisquetprogram.h"
#include "practiceprogram.h"

#include <stdexcept>

const TEdition Editions[3] = {
    {"Quillmont", [](TApplication& app) { return std::make_unique<TProgram>(app); }},
    {"Practice", [](TApplication& app) { return std::make_unique<TPracticeProgram>(app); }},
    {"Brisquet", [](TApplication& app) { return std::make_unique<TBrisquetProgram>(app); }},
};

TProgramFixture::TProgramFactory EditionFactory(const QString& name) {
    for (const TEdition& edition : Editions)
        if (name == QLatin1String(edition.Name))
            return edition.Factory;
    throw std::invalid_argument("no edition '" + name.toStdString() + "'");
}
