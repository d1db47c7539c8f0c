#pragma once
// The pages of the pattern kinds of the fill designer, built into its pattern and tile pages.
// Every control writes into the designer's working object of its page at once and repaints the
// preview; the designer's page binder loads them all in every run, writing nothing.
class TDlgFuellung;

// "Blumen", "Polygone/Sterne", "Kreise" and "Strahlen".
void BuildRepeatPages(TDlgFuellung& designer);
// "Streifen" and "Fäden".
void BuildStripesPages(TDlgFuellung& designer);
// The six tile pages of "Kacheln".
void BuildTilePages(TDlgFuellung& designer);
// "Vichy-Muster" and "Tartan-Muster".
void BuildWebPages(TDlgFuellung& designer);
