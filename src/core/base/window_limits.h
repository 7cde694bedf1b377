#pragma once

// Size limits of the child windows in twips, shared by the docked layout and the views.
namespace lorimund {

inline constexpr double kMinDockedTermWidth = 3050;
// The graph window's smallest size (its size limits).
inline constexpr double kMinGraphWidth = 2500;
inline constexpr double kMinGraphHeight = 4000;
// The collection window's limits: fixed in its extended view, else a smallest size; and
// the smallest size of the description window.
inline constexpr double kExtendedCollectionWidth = 7050;
inline constexpr double kExtendedCollectionHeight = 8742;
inline constexpr double kMinCollectionWidth = 3315;
inline constexpr double kMinCollectionHeight = 4165;
inline constexpr double kMinDescriptionWidth = 3315;
inline constexpr double kMinDescriptionHeight = 2000;
// The parameter list's smallest height.
inline constexpr double kMinParamListHeight = 1100;

} // namespace lorimund
