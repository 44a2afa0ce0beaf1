#pragma once

// The three values a user gives for a curve, as every front end takes them.
struct CurveValues
{
    double dStart = 1.0;
    double dEnd = 10.0;
    double dNonlinearity = 2.0;

    bool operator==(const CurveValues&) const = default;
};

// A curve through (0, start) and (1, end) that turns a number x from 0 to 1
// into a level from 1 to 10. A nonlinearity of exactly 0 is a straight line;
// a positive one keeps the value near the start for longer, a negative one
// moves it to the end sooner.
struct LevelCurve
{
    double dStart = 0.0;
    double dEnd = 0.0;
    double dNonlinearity = 0.0;
    double dScale = 0.0; // derived by Set
    double dOffset = 0.0; // derived by Set

    // Stores the three parameters and derives dScale and dOffset. Any doubles.
    void Set(double dStartValue, double dEndValue, double dNonlinearityValue);
    void Set(const CurveValues& values) { Set(values.dStart, values.dEnd, values.dNonlinearity); }

    // The curve's value at x.
    double GetValue(double x) const;

    // floor(value + 0.5) clipped to 1..10; NaN gives 1.
    int GetLevel(double x) const;

    // nCounts[1..10]: how many of the samples x = 0, 0.001, ..., 0.999 fall on
    // each level (they add up to 1000). nCounts[0] is not touched.
    void GetDistribution(int (&nCounts)[11]) const;
};
