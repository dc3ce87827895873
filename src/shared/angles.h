// The one value of pi, shared by the sun and moon formulas and the great-circle distance.
#pragma once

constexpr double Pi = 3.141592653589793;
