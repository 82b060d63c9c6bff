// the bottom
