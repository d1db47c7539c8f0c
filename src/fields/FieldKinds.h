#pragma once
// The start of the field kinds: registers the maker of every kind built so far with the field
// registry (document/FeldTypes.h), so that the field list can read and copy them by type. Runs
// once; later calls change nothing.
void RegisterFieldKinds();
