Orvane part program for the VentrixToOrvane bridge
1 Read Point
2 Move
3 Move Speed
4 Acceleration
