#pragma once

#include "programfixture.h"

#include <QString>

// The three programs, each with the factory that starts it in a fixture.
struct TEdition {
    const char* Name;
    TProgramFixture::TProgramFactory Factory;
};

extern const TEdition Editions[3];

// The factory of the edition called `name` ("Quillmont", "Practice" or "Brisquet").
TProgramFixture::TProgramFactory EditionFactory(const QString& name);
