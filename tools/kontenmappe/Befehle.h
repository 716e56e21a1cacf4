#pragma once

#include <string>
#include <vector>

// The commands of kontenmappe. Each gets the arguments after its name and
// returns the exit status; failures throw Fehler.
int anlegen(const std::vector<std::string> &argumente);
int konten(const std::vector<std::string> &argumente);
int buchen(const std::vector<std::string> &argumente);
int buchungen(const std::vector<std::string> &argumente);
